#pragma once

#include "ProdulistHomeViewModel.h"

#include <QWidget>

class Button;
class QLabel;

// Told which card's buy button was tapped (the home screen).
class ProdulistHomeViewDelegate
{
public:
    virtual ~ProdulistHomeViewDelegate() = default;
    virtual void DidselectIndex(int index) = 0;
};

// One recommended-product card: name, rate, term, minimum purchase, total
// amount and the buy button. The button's tag is 100 + the card's index.
class ProdulistHomeView : public QWidget
{
    Q_OBJECT
public:
    explicit ProdulistHomeView(QWidget *parent = nullptr);

    void updateModel(const ProdulistHomeViewModel &model);

    ProdulistHomeViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(ProdulistHomeViewDelegate *delegate) { m_delegate = delegate; }
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    QLabel *name() const { return m_name; }
    QLabel *expectedannual() const { return m_expectedannual; }
    QLabel *annualyield() const { return m_annualyield; }
    QLabel *hadcastPeople() const { return m_hadcastPeople; }
    QLabel *lowercast() const { return m_lowercast; }
    QLabel *timelimited() const { return m_timelimited; }
    Button *selectBnt() const { return m_selectBnt; }

    void bntClick();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void awakeFromNib();

    QLabel *m_name = nullptr;
    QLabel *m_expectedannual = nullptr;
    QLabel *m_annualyield = nullptr;
    QLabel *m_hadcastPeople = nullptr;
    QLabel *m_lowercast = nullptr;
    QLabel *m_timelimited = nullptr;
    Button *m_selectBnt = nullptr;
    ProdulistHomeViewDelegate *m_delegate = nullptr;
    int m_tag = 0;
};
