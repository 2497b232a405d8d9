#pragma once

#include <QString>
#include <QVariant>

// What a sales analysis hands to the window it opens from one of its rows.

// The evolution chart of the salesperson window's current row, over the
// period as typed there.
struct SalespersonEvolution
{
    QString d1;
    QString d2;
    QVariant codfunc;
    QString nome;
};

// The sections of the department double-clicked, over the department window's period.
struct DepartmentSections
{
    QString dt1;
    QString dt2;
    QVariant coddepto;
};

// The titles of the city window's current row, over its period.
struct CityTitles
{
    QString dt1;
    QString dt2;
    QVariant cidade;
};
