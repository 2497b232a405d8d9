/*
 * Shared pieces for windows that enter payment parts: the grid's column list, the refilling of the
 * species box, and the look and limits of labels and fields. The functions keep no state and work
 * on the widgets and the query handed to them. The query given to fillSpecies must already be
 * open.
 */
#include "app/paymentparts.h"

#include "app/tfrmmodelo.h"
#include "platform/data/query.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace paymentparts {

QList<platform::GridColumn> columns()
{
    const QString money = QStringLiteral("##,##0.00");
    return {gridColumn(QStringLiteral("parcela"), QStringLiteral("Parcela"), 60),
            gridColumn(QStringLiteral("forma"), QStringLiteral("Forma"), 160),
            gridColumn(QStringLiteral("dtvencimento"), QStringLiteral("Vencimento"), 90),
            gridColumn(QStringLiteral("valor"), QStringLiteral("Valor"), 90, money),
            gridColumn(QStringLiteral("autorizacao"), QStringLiteral("Autorização"), 90),
            gridColumn(QStringLiteral("documento"), QStringLiteral("Documento"), 90),
            gridColumn(QStringLiteral("numcheque"), QStringLiteral("Nº Cheque"), 80),
            gridColumn(QStringLiteral("numbanco"), QStringLiteral("Nº Banco"), 70)};
}

void fillSpecies(QComboBox *box, platform::Query *species)
{
    // Remembered by its codmoeda and not by its position, which may shift when the rows read now
    // differ from those before.
    const QVariant chosen = box->currentData();
    box->clear();
    for (species->First(); !species->Eof(); species->Next())
        box->addItem(species->FieldByName(QStringLiteral("moeda")).AsString(),
                     species->FieldByName(QStringLiteral("codmoeda")).value());
    // A chosen code that is no longer listed makes findData return -1, which leaves the box with
    // no species, as when nothing was chosen.
    box->setCurrentIndex(chosen.isValid() ? box->findData(chosen) : -1);
}

void totalsLabels(QLabel *sum, QLabel *count, QLabel *balance)
{
    for (QLabel *l : {sum, count, balance}) {
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setMinimumWidth(90);
        l->setFrameShape(QFrame::StyledPanel);
    }
}

void paintFocus(QWidget *field, bool focused)
{
    QPalette p = field->palette();
    // Only the Base colour changes, in a copy of the field's palette, so its other colours stay.
    p.setColor(QPalette::Base, focused ? QColor(Qt::yellow) : QColor(Qt::white));
    field->setPalette(p);
}

QString textOrZero(const QLineEdit *field)
{
    // Blanks alone count as empty: "  " gives "0" and " 12 " gives "12".
    return field->text().trimmed().isEmpty() ? QStringLiteral("0") : field->text().trimmed();
}

void fitDocumentField(QLineEdit *field, DocumentField kind)
{
    switch (kind) {
    case DocumentField::Document:
    case DocumentField::Authorisation:
        field->setMaxLength(20);
        break;
    case DocumentField::Cheque:
        field->setMaxLength(15);
        break;
    case DocumentField::Bank:
        field->setMaxLength(5);
        break;
    }
}

} // namespace paymentparts
