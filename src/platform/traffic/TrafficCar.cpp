/*
 * Passes a car's switching and destruction on to its traffic system, if it has one.
 */
#include "platform/traffic/TrafficCar.h"

#include "platform/GameObject.h"
#include "platform/traffic/TrafficSystem.h"

TrafficCar::~TrafficCar() {
    // CarLost only clears the record; a later FixedUpdate erases the entry, so other cars' entry_
    // stays valid until then.
    if (TrafficSystem* traffic = traffic_.get()) traffic->CarLost(*this);
}

void TrafficCar::OnEnable() {
    if (TrafficSystem* traffic = traffic_.get()) traffic->CarSwitched(*this);
}

void TrafficCar::OnDisable() {
    if (TrafficSystem* traffic = traffic_.get()) traffic->CarSwitched(*this);
}

const TrafficCar::State& TrafficCar::state() const {
    static const State nowhere;
    const TrafficSystem* traffic = traffic_.get();
    return traffic ? traffic->StateOf(*this) : nowhere;
}
