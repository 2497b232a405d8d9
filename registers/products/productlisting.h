#pragma once

#include <QString>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;

namespace platform {
class Query;
}
#include <QVariant>
#include <QVariantMap>

// The product listing's filters, as the product screen and the product
// register offer them, and the statement they make.
namespace productlisting {

struct Filters
{
    QString description;     // products whose description begins with it
    int material = 3;        // 0 raw material 'S', 1 unfinished 'I', 2 final 'N', 3 all
    int kind = 3;            // 0 service 'N', 1 goods 'S', 2 fixed asset 'I', 3 all
    bool withStock = false;
    bool negativeStock = false;
    bool bySection = false;     // wins over the department
    bool byDepartment = false;
    QVariant section;           // invalid: no section to choose from
    QVariant department;
    bool hideDeleted = true;
    bool zeroPrice = false;
    int limit = 0;              // 0: no limit
};

struct Statement
{
    QString sql;
    QVariantMap values;
};

// The listing page's controls; the zero-price box only where a screen has it.
struct Controls
{
    QLineEdit *description;
    QButtonGroup *material;
    QButtonGroup *kind;
    QCheckBox *withStock;
    QCheckBox *negativeStock;
    QCheckBox *bySection;
    QCheckBox *byDepartment;
    QCheckBox *hideDeleted;
    QCheckBox *zeroPrice;
    QComboBox *sections;
    QComboBox *departments;
    const platform::Query *sectionList;
};
Filters filtersOf(const Controls &controls);

// The list reads the statement.
void open(platform::Query &list, const Statement &statement);

// Ordered by reference when no description is typed.
Statement listing(const Filters &filters);
// Every product whose reference begins with the text, by reference.
Statement byReference(const QString &prefix);
// The product of exactly that reference (the configuration page's search).
Statement exactReference(const QString &reference);

} // namespace productlisting
