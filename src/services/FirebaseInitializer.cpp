/*
 * Runs the dependency check and reports its outcome in two ways: a task that ends or fails, and
 * events raised only on success. Waiting on the task therefore tells that start-up is over, not
 * that the services are usable; FirebaseInitialized tells that.
 */
#include "services/FirebaseInitializer.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/services/Analytics.h"

void FirebaseInitializer::Awake() {
    if (Instance && Instance.get() != this) {
        GameObject::Destroy(&gameObject());
        return;
    }
    Instance = this;
    InitializeFirebaseAsync();
}

void FirebaseInitializer::OnDestroy() {
    if (Instance.get() == this) Instance.reset();
}

std::shared_ptr<ServiceTask> FirebaseInitializer::WaitForFirebaseInitializedAsync() const {
    return _initializeTask ? _initializeTask : ServiceTask::AlreadyEnded();
}

void FirebaseInitializer::InitializeFirebaseAsync() {
    // Created before the check, because the callback below ends or fails this task.
    _initializeTask = ServiceTask::Started();
    ServiceDependencies::CheckAndFix(this, [this](DependencyCheck check) {
        if (check.error) {
            _initializeTask->Fail(*check.error);
            return;
        }
        _dependencyStatus = check.status;
        if (_dependencyStatus != DependencyStatus::Available) {
            Log::Error(std::string("[Firebase] Could not resolve dependencies: ") +
                       DependencyStatusName(_dependencyStatus));
            _initializeTask->End();
            return;
        }
        Analytics::Current().SetAnalyticsCollectionEnabled(true);
        // Set before the events so that listeners asking FirebaseInitialized get true.
        firebaseInitialized_ = true;
        Log::Info("[Firebase] Initialized successfully.");
        OnInitialized.Invoke();
        onInitialized.Invoke();
        // Ended last, after the listeners have been called.
        _initializeTask->End();
    });
}
