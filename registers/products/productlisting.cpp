/*
 * Turns what was ticked and typed on a product list page into one SQL statement with its bound
 * values, and runs it on a list. filtersOf copies the controls into a plain Filters, listing
 * builds the text and values from that, and open puts both on a query. Between the first two steps
 * a caller can still change the filters, for instance set a limit. byReference and exactReference
 * need no Filters and give statements that open takes just the same.
 */
#include "registers/products/productlisting.h"

#include "platform/data/query.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace productlisting {

namespace {

// The conditions are fixed texts; what the user chose goes in as values.
constexpr auto kListed = R"(
select *
from cadprod
where descricao like :descricao)";
constexpr auto kByReferencePrefix = R"(
select *
from cadprod
where Referencia like :referencia
order by Referencia)";

constexpr auto kByExactReference = "select * from cadprod where Referencia = :referencia";

} // namespace

Statement listing(const Filters &f)
{
    // The fixed text already holds a where condition, so each filter below can append its own with
    // a plain "and", in whatever combination they come.
    Statement s{QString::fromLatin1(kListed), {}};
    s.values.insert(QStringLiteral("descricao"), platform::likePrefix(f.description));
    static const char *const materials[] = {"S", "I", "N"};
    // An id outside 0 to 2 adds no condition: 3 stands for all, and a button group gives -1 when
    // nothing is checked. Id 1 asks for materiaprima 'I'.
    if (f.material >= 0 && f.material < 3) {
        s.sql += QStringLiteral("\n  and materiaprima = :materia");
        s.values.insert(QStringLiteral("materia"), QString::fromLatin1(materials[f.material]));
    }
    if (f.withStock)
        s.sql += QStringLiteral("\n  and qtestoque > 0");
    if (f.bySection || f.byDepartment) {
        const QVariant &chosen = f.bySection ? f.section : f.department;
        // With no section to choose from nothing is listed.
        if (!chosen.isValid()) {
            s.sql += QStringLiteral("\n  and codsecao = 0");
        } else if (f.bySection) {
            s.sql += QStringLiteral("\n  and codsecao = :codsecao");
            s.values.insert(QStringLiteral("codsecao"), chosen);
        } else {
            s.sql += QStringLiteral(
                "\n  and codsecao in (select codsecao from cadsecao where coddepto = :coddepto)");
            s.values.insert(QStringLiteral("coddepto"), chosen);
        }
    }
    // Independent of withStock: with both set the text asks for a stock above and below zero at
    // once, and no product matches.
    if (f.negativeStock)
        s.sql += QStringLiteral("\n  and qtestoque < 0");
    static const char *const kinds[] = {"N", "S", "I"};
    if (f.kind >= 0 && f.kind < 3) {
        s.sql += QStringLiteral("\n  and revenda = :revenda");
        s.values.insert(QStringLiteral("revenda"), QString::fromLatin1(kinds[f.kind]));
    }
    if (f.hideDeleted)
        s.sql += QStringLiteral("\n  and excluido = 'N'");
    if (f.zeroPrice)
        s.sql += QStringLiteral("\n  and (punit = 0 or punit is null)");
    // The order must follow the last condition, and the limit must follow the order, or the
    // statement does not parse.
    if (f.description.isEmpty())
        s.sql += QStringLiteral("\norder by Referencia");
    if (f.limit > 0)
        s.sql += QStringLiteral("\nlimit %1").arg(f.limit);
    return s;
}

Filters filtersOf(const Controls &c)
{
    // No control gives the limit, so it keeps its default of 0 and the list is unlimited unless
    // the caller sets it.
    Filters f;
    f.description = c.description->text();
    f.material = c.material->checkedId();
    f.kind = c.kind->checkedId();
    f.withStock = c.withStock->isChecked();
    f.negativeStock = c.negativeStock->isChecked();
    f.bySection = c.bySection->isChecked();
    f.byDepartment = c.byDepartment->isChecked();
    // With no section to choose from the filters list nothing.
    if (!c.sectionList->IsEmpty()) {
        f.section = c.sections->currentData();
        f.department = c.departments->currentData();
    }
    f.hideDeleted = c.hideDeleted->isChecked();
    // zeroPrice may be null, on a screen without that box; the filter is then off.
    f.zeroPrice = c.zeroPrice && c.zeroPrice->isChecked();
    return f;
}

void open(platform::Query &list, const Statement &statement)
{
    list.Close();
    list.setSql(statement.sql);
    for (auto it = statement.values.cbegin(); it != statement.values.cend(); ++it)
        list.bind(it.key(), it.value());
    list.Open();
}

Statement byReference(const QString &prefix)
{
    Statement s{QString::fromLatin1(kByReferencePrefix), {}};
    s.values.insert(QStringLiteral("referencia"), platform::likePrefix(prefix));
    return s;
}

Statement exactReference(const QString &reference)
{
    return {QString::fromLatin1(kByExactReference), {{QStringLiteral("referencia"), reference}}};
}

} // namespace productlisting
