#pragma once

#include "ui/CustomAlertView.h"

#include <QString>
#include <QVariantMap>

class Button;
class NormalAlertView;
class QFont;
class QLabel;

// Told which button of the shared alert was tapped. A delegate that does not
// override a method gets the default: the alert closes at once, unanimated.
// An override takes over the closing (callers use NormalAlertView::dismiss(true)).
class NormalAlertViewDelegate
{
public:
    virtual ~NormalAlertViewDelegate();
    virtual void normalAlertViewOkClicked(NormalAlertView *alert);
    virtual void normalAlertViewCancelClicked(NormalAlertView *alert);
};

// The app's alert: one shared instance, a white card 300 wide with a title, a
// content text and one or two buttons (cancel left, OK right), a text tag that
// tells the alerts apart and an optional info dictionary. Every show rebuilds
// the card in place.
class NormalAlertView : public CustomAlertView
{
    Q_OBJECT
public:
    // Created on first use (again after the window that held it was torn down).
    static NormalAlertView *sharedView();
    static bool hasSharedView();

    // Null texts are "not given": no title label, no content label, no such button.
    static void show(bool animated, const QString &tag, const QString &title, const QString &content,
                     const QString &cancelButton, const QString &okButton, NormalAlertViewDelegate *delegate,
                     const QVariantMap &userInfo = {});
    // Closes the shared alert.
    static void dismiss(bool animated);
    using CustomAlertView::show;

    // The instance form of show() (no info dictionary: hasUserInfo() is false).
    void showAlert(bool animated, const QString &tag, const QString &title, const QString &content,
                   const QString &cancelButton, const QString &okButton, NormalAlertViewDelegate *delegate);
    void showAlert(bool animated, const QString &tag, const QString &title, const QString &content,
                   const QString &cancelButton, const QString &okButton, NormalAlertViewDelegate *delegate,
                   const QVariantMap &userInfo);

    void okClicked();
    void cancelClicked();

    // Height of a text in a font, wrapped at a width, with no height limit.
    static qreal getLabelFinalHeight(const QString &text, const QFont &font, qreal width);
    // The bounding size of a text in a font at a width.
    static QSizeF sizeWithContent(const QString &text, const QFont &font, qreal width);

    QWidget *alertView() const { return m_alertView; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *contentLabel() const { return m_contentLabel; }
    Button *okButton() const { return m_okButton; }
    Button *cancelButton() const { return m_cancelButton; }
    QLabel *labelButtonSeparator() const { return m_labelButtonSp; }
    QLabel *buttonButtonSeparator() const { return m_buttonButtonSp; }
    // The card's height from the last show (HEIGHT).
    qreal alertHeight() const { return m_height; }

    // The info dictionary of the last show; empty when none was given.
    QVariantMap userInfo() const { return m_userInfo; }
    // The tag of the last show; a null text when the caller gave none.
    QString tag() const { return m_tag; }
    NormalAlertViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(NormalAlertViewDelegate *delegate) { m_delegate = delegate; }

private:
    NormalAlertView();
    void layoutAlertViewAndSubViews();

    QWidget *m_alertView = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_contentLabel = nullptr;
    Button *m_okButton = nullptr;
    Button *m_cancelButton = nullptr;
    QLabel *m_labelButtonSp = nullptr;
    QLabel *m_buttonButtonSp = nullptr;
    qreal m_height = 0;
    QVariantMap m_userInfo;
    QString m_tag;
    NormalAlertViewDelegate *m_delegate = nullptr;
};
