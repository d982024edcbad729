#pragma once

#include "AttributedText.h"

#include <QColor>
#include <QFont>
#include <QString>

// The texts, colours, fonts and styled texts of a home-page card in an older
// layout; plain data, nothing creates it.
struct HomeProductModel {
    QString name, expectedannual, annualyield, hadcastPeople, lowercast, timelimited;
    QColor nameColor, expectedannualColor, annualyieldColor, hadcastPeopleColor, lowercastColor, timelimitedColor;
    QFont nameFont, expectedannualFont, annualyieldFont, hadcastPeopleFont, lowercastFont, timelimitedFont;
    AttributedText nameAttritube, expectedannualAttritube, annualyieldAttritube, hadcastPeopleAttritube,
        lowercastAttritube, timelimitedAttritube;
};
