#pragma once

#include "FeedBackView.h"
#include "platform/ViewController.h"
#include "ui/NormalAlertView.h"

#include <QPointer>

// The feedback form. Submitting only checks that both fields are filled:
// there is no request for feedback.
class FeedBackVC : public ViewController, public FeedBackDelegate, public NormalAlertViewDelegate
{
    Q_OBJECT
public:
    explicit FeedBackVC(QObject *parent = nullptr);

    FeedBackView *feedBackView() const { return m_feedBackView; }

    void callPhone() override;
    void normalAlertViewOkClicked(NormalAlertView *alert) override;
    void normalAlertViewCancelClicked(NormalAlertView *alert) override;
    void uploadButton();

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    QPointer<FeedBackView> m_feedBackView;
};
