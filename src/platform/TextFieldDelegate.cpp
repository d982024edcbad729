/*
 * Default delegate answers: every question is answered yes and every notice is ignored, so a
 * subclass overrides only what it needs; destruction detaches it from its fields.
 */
#include "TextFieldDelegate.h"

#include "TextField.h"

TextFieldDelegate::~TextFieldDelegate()
{
    for (const auto &field : std::as_const(m_fields)) {
        // Skips fields already destroyed (null QPointer) and fields that have since taken another
        // delegate, whose pointer must stay.
        if (field && field->m_delegate == this)
            field->m_delegate = nullptr;
    }
}

bool TextFieldDelegate::shouldBeginEditing(TextField *) { return true; }
void TextFieldDelegate::didBeginEditing(TextField *) {}
bool TextFieldDelegate::shouldEndEditing(TextField *) { return true; }
void TextFieldDelegate::didEndEditing(TextField *) {}
bool TextFieldDelegate::shouldChangeCharactersInRange(TextField *, int, int, const QString &) { return true; }
bool TextFieldDelegate::shouldClear(TextField *) { return true; }
bool TextFieldDelegate::shouldReturn(TextField *) { return true; }
