#pragma once

#include <QDate>
#include <QString>

// The two dates of an assessment live in the text of its tree node:
// "Ocena ryzyka z dnia dd-mm-yyyy" when it is made, and after Ok
// "Ocena ryzyka z dnia dd-mm-yyyy następna ocena dd-mm-yyyy".

inline const QString EstimateNodePrefix = QStringLiteral("Ocena ryzyka z dnia ");
inline const QString EstimateNextInfix = QStringLiteral(" następna ocena ");

struct EstimateDates {
    QString Date; // the assessment date
    QString Next; // the next assessment's date
};

// The dates a node text holds. The assessment date is the ten characters around the first
// two hyphens; the next date the ten around the third hyphen, or, when there is none, the
// assessment date a year later. A date that is not a valid date text comes back empty, so a
// hand-edited node opens with empty fields that the Ok rule then asks for.
EstimateDates DatesFromNodeText(const QString &text);

// The node text of a new assessment made on `day`.
QString NewEstimateNodeText(const QDate &day);
// The node text after Ok.
QString EstimateNodeText(const QString &date, const QString &next);
