#pragma once

#include "platform/PagedContainer.h"
#include "platform/SegmentedControl.h"
#include "ui/NVRootViewController.h"

#include <QPointer>
#include <QVariantMap>


// What the platform publishes about the loan behind a product or claim: the
// project information and the uploaded documents, two signed server pages
// switched by a segmented control.
class ProjectDetailSegementVC : public NVRootViewController
{
    Q_OBJECT
    Q_PROPERTY(qint64 moduleType READ moduleType WRITE setModuleType)
public:
    explicit ProjectDetailSegementVC(QObject *parent = nullptr);

    static const char kInfoPath[];
    static const char kUploadsPath[];

    qint64 moduleType() const { return m_moduleType; }
    void setModuleType(qint64 type) { m_moduleType = type; }

    // The pages' own parameters: a product's "uuid" and "id"; a claim's "id"
    // (the loan behind it) only.
    static QVariantMap pageParameters(qint64 moduleType, const QString &uuid, const QString &id);

    SegmentedControl *segementControl() const { return m_segementControl; }
    QWidget *container() const { return m_container; }
    PagedContainer *pagedContainer() const { return m_paged; }

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    QList<ViewController *> makePages();

    qint64 m_moduleType = 0;
    SegmentedControl *m_segementControl = nullptr;
    QWidget *m_segmentBar = nullptr;
    QWidget *m_container = nullptr;
    QPointer<PagedContainer> m_paged;
};
