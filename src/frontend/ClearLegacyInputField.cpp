/*
 * Hooks the select event of the input field on the same object; the listener captures its own Ref,
 * not this component, and tests it before clearing.
 */
#include "frontend/ClearLegacyInputField.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/ui/InputField.h"

void ClearLegacyInputField::Awake() {
    inputField = GetComponent<InputField>();
    CB_CHECK_OR_RETURN(inputField, "ClearLegacyInputField on " + gameObject().name + " has no InputField");
    Ref<InputField> field = inputField;
    inputField->onSelect.AddListener([field] {
        if (field) field->SetText("");
    });
}
