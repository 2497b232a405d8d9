/*
 * Turns registered keys into named placeholders for a statement's "in (...)", and supplies date
 * field sizing and a refreshing drop-down. The placeholder text and the value map belong together:
 * a statement using one must be given the other.
 */
#include "reports/receivables/reportparts.h"

#include "platform/application.h"
#include "platform/data/query.h"
#include "platform/data/statement.h"
#include "platform/dateedit.h"
#include "platform/print/printdata.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

namespace receivables {

QString registeredKeys(const char *sql, const QString &prefix, QVariantMap &values)
{
    QStringList marks;
    const auto keys = platform::sql::rows(sql);
    for (; !keys->Eof(); keys->Next()) {
        // Numbering starts at 0 on each call, so two keys under "especie" give ":especie0,
        // :especie1". Lists sharing one map need different prefixes, or the later values replace
        // the earlier ones.
        const QString name = prefix + QString::number(marks.size());
        values.insert(name, keys->fieldAt(0).value());
        marks << u':' + name;
    }
    return marks.isEmpty() ? QStringLiteral("null") : marks.join(QStringLiteral(", "));
}

QString speciesCodes(QVariantMap &values)
{
    return registeredKeys("select codmoeda from cadmoeda order by codmoeda", QStringLiteral("especie"), values);
}

QString salespeopleCodes(QVariantMap &values)
{
    return registeredKeys("select codfunc from cadfunc order by codfunc", QStringLiteral("funcionario"), values);
}

void keepDatesWhole(std::initializer_list<platform::DateEdit *> dates)
{
    for (platform::DateEdit *date : dates) {
        // The sample has one digit more than a dd/mm/yyyy date, as slack.
        const int width = date->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 12;
        date->setMinimumWidth(width);
        // A maximum below the new minimum is raised to it; a larger one stays.
        date->setMaximumWidth(qMax(width, date->maximumWidth()));
    }
}

ListCombo::ListCombo(const QString &name, platform::Query *list, const QString &shownField,
                     QWidget *parent)
    : QComboBox(parent), m_list(list), m_field(shownField)
{
    setObjectName(name);
    setMinimumContentsLength(20);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
}

void ListCombo::fill()
{
    const QString chosen = currentText();
    const QSignalBlocker quiet(this);
    clear();
    const platform::QueryRows rows(*m_list);
    for (int row = 0; row < rows.count(); ++row)
        addItem(rows.value(row, m_field).toString());
    // Adding to an empty box selects its first item, so the choice is set explicitly: -1 when
    // nothing was chosen or the name is gone, the first match among duplicates.
    setCurrentIndex(chosen.isEmpty() ? -1 : findText(chosen));
}

void ListCombo::showPopup()
{
    platform::guarded([this] {
        // Must precede the fill, which only copies the rows the query holds.
        m_list->Refresh();
        fill();
    });
    QComboBox::showPopup();
}

} // namespace receivables
