#pragma once

#include <QList>
#include <QPointer>
#include <QString>

class TextField;

// What a text field asks and tells its delegate. Every method is optional;
// the defaults allow everything. Ranges are in UTF-16 code units of the text
// before the edit (QString indices), so an emoji counts 2.
// A delegate that goes away first detaches itself from its fields.
class TextFieldDelegate
{
public:
    virtual ~TextFieldDelegate();

    virtual bool shouldBeginEditing(TextField *field);
    virtual void didBeginEditing(TextField *field);
    virtual bool shouldEndEditing(TextField *field);
    virtual void didEndEditing(TextField *field);
    // The user replaces [location, location + length) with replacement
    // (typing, deleting, pasting, cutting, undoing). False keeps the text as it is.
    virtual bool shouldChangeCharactersInRange(TextField *field, int location, int length, const QString &replacement);
    // The clear button was tapped.
    virtual bool shouldClear(TextField *field);
    // Return was pressed.
    virtual bool shouldReturn(TextField *field);

private:
    friend class TextField;
    QList<QPointer<TextField>> m_fields;
};
