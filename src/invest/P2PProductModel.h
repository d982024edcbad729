#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantList>

// Product models of an older layout of the product screens. Nothing creates
// them; they are kept with the product data. Amounts are doubles (yuan), not
// single-precision floats, so that no money value loses cents.
class P2PProductModel
{
public:
    qint64 ID = 0;
    QString uuid;
    QString name;
    double amount = 0;
    double soldAmount = 0;
    double apr = 0;
    double minInvest = 0;
    double maxInvest = 0;
    double progress = 0;
    qint64 duration = 0;
    qint64 durationType = 0;
    bool isRecommended = false;
    bool isExperiencing = false;
    qint64 type = -1;   // -1: no value
    qint64 status = -1; // -1: no value
    QDateTime addTime;
    QString bidNumber;
    QString content;
    QDateTime startTime;
    qint64 paybackType = -1; // -1: no value
    qint64 tenderedCount = 0;
    QVariantList images;

    // Takes every present value of `other` (same ID only; ID itself stays).
    // Present: a non-empty text, date or list; a non-zero number; a true
    // flag; a type, status or payback type other than -1.
    void merge(const P2PProductModel &other);
};

// A product sold in units with a price.
class P2PFlowProductModel
{
public:
    qint64 ID = 0;
    QString uuid;
    QString name;
    qint64 amount = 0;
    qint64 soldAmount = 0;
    double price = 0;
    double apr = 0;
    qint64 minInvest = 0;
    qint64 maxInvest = 0;
    double progress = 0;
    qint64 duration = 0;
    qint64 durationType = 0;
    bool isRecommended = false;
    bool isExperiencing = false;
    qint64 type = -1;
    qint64 status = -1;
    QDateTime addTime;
    QString bidNumber;
    QString content;
    QDateTime startTime;
    qint64 paybackType = -1;
    qint64 tenderedCount = 0;
    QVariantList images;

    // The same rule as P2PProductModel::merge().
    void merge(const P2PFlowProductModel &other);
};
