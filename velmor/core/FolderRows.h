#pragma once

#include <QString>
#include <QVector>

// One row of each editor grid, as the folder files store it and the printouts read it.
// Texts may hold CR LF line breaks.

// A general requirement of card part I: the four columns of the requirement grid.
struct RequirementRow {
    QString Text;        // column 0: the requirement
    QString AppliesTo;   // column 1
    QString Description; // column 2
    QString Answer;      // column 3: "?", "Tak" or "Nie" (empty in a blank row)

    bool isBlank() const
    {
        return Text.isEmpty() && AppliesTo.isEmpty() && Description.isEmpty() && Answer.isEmpty();
    }
    bool operator==(const RequirementRow &o) const
    {
        return Text == o.Text && AppliesTo == o.AppliesTo && Description == o.Description &&
               Answer == o.Answer;
    }
};

// One protection-means variant of a hazard of card part II.
struct MenaceRow {
    QString Source;           // column 0
    qint32 Group = 0;         // the group number, kept with column 0
    QString Menace;           // column 1: the hazard
    QString Protection;       // column 2: the protection means
    QString ExpertCategory;   // column 3
    QString EmployerCategory; // column 4: the employer's assessment

    bool isBlank() const
    {
        return Source.isEmpty() && Menace.isEmpty() && Protection.isEmpty() &&
               ExpertCategory.isEmpty() && EmployerCategory.isEmpty();
    }
    bool operator==(const MenaceRow &o) const
    {
        return Source == o.Source && Group == o.Group && Menace == o.Menace &&
               Protection == o.Protection && ExpertCategory == o.ExpertCategory &&
               EmployerCategory == o.EmployerCategory;
    }
};

// One task of the action plan: the seven columns of the plan grid.
struct PlanRow {
    QString Number;
    QString Task;
    QString Deadline;
    QString Responsible;
    QString Amount;
    QString Hazards;
    QString Persons;

    bool isBlank() const
    {
        return Number.isEmpty() && Task.isEmpty() && Deadline.isEmpty() && Responsible.isEmpty() &&
               Amount.isEmpty() && Hazards.isEmpty() && Persons.isEmpty();
    }
    bool operator==(const PlanRow &o) const
    {
        return Number == o.Number && Task == o.Task && Deadline == o.Deadline &&
               Responsible == o.Responsible && Amount == o.Amount && Hazards == o.Hazards &&
               Persons == o.Persons;
    }
};

using RequirementRows = QVector<RequirementRow>;
using MenaceRows = QVector<MenaceRow>;
using PlanRows = QVector<PlanRow>;
