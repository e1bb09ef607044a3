// Starts the outside services once per run, as early as possible: their
// dependency check, then analytics collection. Others subscribe to the
// moment the services are ready or wait for the start-up to end.
#pragma once

#include <memory>

#include "platform/Component.h"
#include "platform/services/ServiceDependencies.h"
#include "platform/ui/EventList.h"
#include "services/ServiceTask.h"

class FirebaseInitializer : public Component {
public:
    static inline Ref<FirebaseInitializer> Instance;
    // Announced once when the services are ready; never when they are not.
    static inline EventList<> OnInitialized;
    EventList<> onInitialized;

    bool FirebaseInitialized() const { return firebaseInitialized_; }
    // The check came back and said the services cannot be used.
    bool ServicesUnavailable() const {
        return _initializeTask && _initializeTask->ended() && _dependencyStatus != DependencyStatus::Available;
    }
    // The start-up; one that has already ended when it was never begun.
    std::shared_ptr<ServiceTask> WaitForFirebaseInitializedAsync() const;

    void Awake() override;
    void OnDestroy() override;

private:
    void InitializeFirebaseAsync();

    bool firebaseInitialized_ = false;
    DependencyStatus _dependencyStatus = DependencyStatus::UnavailableOther;
    std::shared_ptr<ServiceTask> _initializeTask;
};
