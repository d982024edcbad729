/*
 * Runs the feedback screen: it loads the "FeedBack" nib into this controller's view, keeps the
 * form view the nib yields, and answers the form's requests. A tap on the hotline asks through an
 * alert before dialling with a tel: URL. The upload button only checks that both fields are
 * filled.
 */
#include "FeedBackVC.h"

#include "ShellNibs.h"
#include "ShellScenes.h"
#include "platform/Button.h"
#include "platform/Hud.h"
#include "platform/Nib.h"
#include "platform/TextField.h"
#include "platform/UrlOpener.h"

#include <QPlainTextEdit>
#include <QUrl>
#include <QWidget>

FeedBackVC::FeedBackVC(QObject *parent) : ViewController(parent) {}

void FeedBackVC::viewDidLoad()
{
    ViewController::viewDidLoad();
    // The name the More tab knows this screen by.
    if (title().isEmpty())
        setTitle(QStringLiteral("意见反馈"));
    // Registers the shell nibs only when the "FeedBack" name is not yet known, so loading works
    // whether or not they were registered earlier.
    if (!Nib::has(QStringLiteral("FeedBack")))
        registerShellNibs();
    // Only the last object the nib yields is kept as the form; the loop below deletes every other
    // one at once.
    const QList<QObject *> objects = Nib::load(QStringLiteral("FeedBack"), this);
    for (QObject *object : objects) {
        if (object != objects.last())
            delete object;
    }
    // An empty nib, or a last object of another type, leaves the pointer null and the screen
    // blank; every later method checks it.
    m_feedBackView = objects.isEmpty() ? nullptr : qobject_cast<FeedBackView *>(objects.last());
    if (!m_feedBackView)
        return;
    m_feedBackView->setDelegate(this);
    // Reparenting into view() is what puts the form on screen; its geometry then follows the view
    // here and in viewDidLayoutSubviews.
    m_feedBackView->setParent(view());
    m_feedBackView->setGeometry(view()->rect());
    m_feedBackView->initFeedBackView();
    if (m_feedBackView->uploadButton)
        connect(m_feedBackView->uploadButton, &Button::touchUpInside, this, &FeedBackVC::uploadButton);
    m_feedBackView->show();
}

void FeedBackVC::viewDidLayoutSubviews()
{
    if (m_feedBackView)
        m_feedBackView->setGeometry(view()->rect());
}

void FeedBackVC::callPhone()
{
    NormalAlertView::show(false, QString(), QStringLiteral("温馨提示"),
                          QStringLiteral("您要拨打客服热线%1吗").arg(ShellSettings::hotline()), QStringLiteral("取消"),
                          QStringLiteral("拨打"), this);
}

void FeedBackVC::normalAlertViewOkClicked(NormalAlertView *)
{
    // The alert is dismissed before the dialler opens.
    NormalAlertView::dismiss(true);
    UrlOpener::openUrl(QUrl(QStringLiteral("tel:%1").arg(ShellSettings::hotline())));
}

void FeedBackVC::normalAlertViewCancelClicked(NormalAlertView *) { NormalAlertView::dismiss(true); }

void FeedBackVC::uploadButton()
{
    if (!m_feedBackView)
        return;
    const QString text = m_feedBackView->inputTextView ? m_feedBackView->inputTextView->toPlainText() : QString();
    const QString contact =
        m_feedBackView->contractPhoneTextField ? m_feedBackView->contractPhoneTextField->text() : QString();
    // The text is checked first, so with both fields empty only the text error shows; with both
    // filled nothing happens.
    if (text.isEmpty())
        Hud::showError(QStringLiteral("请输入反馈内容"));
    else if (contact.isEmpty())
        Hud::showError(QStringLiteral("请输入您的联系方式哦~"));
}
