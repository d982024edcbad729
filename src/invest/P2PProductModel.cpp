/*
 * Merges two product models of the same ID field by field. Each kind of field has its own test for
 * a present value: numbers must be non-zero, codes must not be -1, flags must be true, and texts,
 * dates and lists must be non-empty. Only a present value in the other model overwrites the
 * model's own. One template serves both model classes, and price is taken only where the class has
 * it.
 */
#include "P2PProductModel.h"

namespace {

// Zero counts as no value, so a real zero in the other model never replaces a non-zero value.
template <class T>
void takeNumber(T &mine, const T &theirs)
{
    if (theirs != T(0))
        mine = theirs;
}

void takeCode(qint64 &mine, qint64 theirs)
{
    if (theirs != -1)
        mine = theirs;
}

// A false flag counts as absent, so a merge can set a flag but never clear it.
void takeFlag(bool &mine, bool theirs)
{
    if (theirs)
        mine = true;
}

template <class T>
void takeValue(T &mine, const T &theirs)
{
    // A value must be neither null nor equal to a default-constructed one. This covers an invalid
    // QDateTime as well as an empty QString.
    if (!theirs.isNull() && !(theirs == T()))
        mine = theirs;
}

void takeList(QVariantList &mine, const QVariantList &theirs)
{
    if (!theirs.isEmpty())
        mine = theirs;
}

// One rule for both layouts; fields in declaration order.
template <class Model>
void mergeModels(Model &mine, const Model &theirs)
{
    // Models with different IDs leave this one unchanged, and the ID itself is never copied.
    if (mine.ID != theirs.ID)
        return;
    takeValue(mine.uuid, theirs.uuid);
    takeValue(mine.name, theirs.name);
    takeNumber(mine.amount, theirs.amount);
    takeNumber(mine.soldAmount, theirs.soldAmount);
    // This C++20 requires-check compiles the price line only for a model that has a price member,
    // which here is P2PFlowProductModel.
    if constexpr (requires { mine.price; })
        takeNumber(mine.price, theirs.price);
    takeNumber(mine.apr, theirs.apr);
    takeNumber(mine.minInvest, theirs.minInvest);
    takeNumber(mine.maxInvest, theirs.maxInvest);
    takeNumber(mine.progress, theirs.progress);
    takeNumber(mine.duration, theirs.duration);
    takeNumber(mine.durationType, theirs.durationType);
    takeFlag(mine.isRecommended, theirs.isRecommended);
    takeFlag(mine.isExperiencing, theirs.isExperiencing);
    takeCode(mine.type, theirs.type);
    takeCode(mine.status, theirs.status);
    takeValue(mine.addTime, theirs.addTime);
    takeValue(mine.bidNumber, theirs.bidNumber);
    takeValue(mine.content, theirs.content);
    takeValue(mine.startTime, theirs.startTime);
    takeCode(mine.paybackType, theirs.paybackType);
    takeNumber(mine.tenderedCount, theirs.tenderedCount);
    takeList(mine.images, theirs.images);
}

} // namespace

void P2PProductModel::merge(const P2PProductModel &other)
{
    mergeModels(*this, other);
}

void P2PFlowProductModel::merge(const P2PFlowProductModel &other)
{
    mergeModels(*this, other);
}
