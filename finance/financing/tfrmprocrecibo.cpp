/*
 * Lists receipts by customer name or receipt number and acts on the highlighted row. setup() gives
 * the base dialog its query and columns; the constructor adds the filter choice and the popup
 * menu, then runs the first search. Opening or settling a receipt closes this window and passes
 * its code to the callback stored by prepare(); without a callback the window just closes.
 * Cancelling is done from here, and the list is then read again.
 */
#include "finance/financing/tfrmprocrecibo.h"

#include "app/windownames.h"
#include "finance/financing/screenparts.h"
#include "finance/financing/servicereceipt.h"
#include "platform/dialogs.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using platform::Button;
using platform::Icon;

namespace {

// By the beginning of the customer's name (in name order) or of the receipt's
// number (in number order).
constexpr auto kReceipts = R"(
select r.codrecibo, r.codcliente, c.cliente, r.dtrecibo, r.dtquitacao, r.cancelado
from recibo r
join cadcliente c on c.codcli = r.codcliente
where (:texto = '%'
       or (case when :pornumero = 1 then cast(r.codrecibo as char) else c.cliente end) like :texto)
order by (case when :pornumero = 1 then lpad(r.codrecibo, 11, '0') else c.cliente end),
         r.codrecibo)";

SearchDialog::Setup setup()
{
    SearchDialog::Setup s;
    s.objectName = u"frmProcRecibo"_s;
    s.caption = u"Localiza Recibo"_s;
    s.clientSize = QSize(620, 420);
    s.prompt = u"Digite o nome do cliente desejado:"_s;
    s.editName = u"Edit1"_s;
    s.exitName = u"btnSair"_s;
    s.exitCaption = u"Sair"_s;
    s.queryName = u"qryRecibo"_s;
    s.sql = QString::fromLatin1(kReceipts);
    s.shownTable = QStringLiteral("recibo");
    s.shownKey = QStringLiteral("codrecibo");
    s.shownAlias = QStringLiteral("r");
    s.columns = {gridColumn(u"codcliente"_s, u"Código"_s, 60),
                 gridColumn(u"cliente"_s, u"Cliente"_s, 300),
                 gridColumn(u"codrecibo"_s, u"Recibo"_s, 70),
                 gridColumn(u"dtrecibo"_s, u"Data"_s, 80)};
    s.pickField = u"codrecibo"_s;
    // A virtual call made inside the base constructor would not reach this class's bindSearch(),
    // leaving :pornumero unbound, so the constructor below starts the first search itself.
    s.searchAtCreation = false;
    return s;
}

} // namespace

TfrmProcRecibo::TfrmProcRecibo(QWidget *owner) : SearchDialog(owner, setup())
{
    Edit1 = searchEdit;
    promptLabel->setObjectName(u"Label1"_s);
    // Fills rbCliente and rbRecibo; bindSearch() reads rbRecibo, so the group must exist before
    // any search.
    QGroupBox *group = choiceGroup(Panel2, "RadioGroup1", u"Filtro:"_s,
                                   {{&rbCliente, "rbCliente", u"Cliente"_s},
                                    {&rbRecibo, "rbRecibo", u"Nº Recibo"_s}},
                                   0, [this] { RadioGroup1Click(); });
    // Above the list: the header keeps the prompt, the text and the way out.
    if (auto *body = qobject_cast<QVBoxLayout *>(Panel2->layout()))
        body->insertWidget(0, group, 0, Qt::AlignLeft);

    DBGrid1->setToolTip(u"Clique com o botão direito do mouse e quite o recibo"_s);
    DBGrid1->datasetModel()->rowStyle = [](const platform::Query &q, int) {
        platform::RowStyle style;
        // Blue and strike-out are set independently, from the same two columns that openReceipt()
        // tests.
        if (!q.FieldByName(u"dtquitacao"_s).IsNull())
            style.foreground = QBrush(Qt::blue);
        style.strikeOut = q.FieldByName(u"cancelado"_s).AsString() == u"S";
        return style;
    };
    QuitarRecibo1 = popupItem(DBGrid1, "QuitarRecibo1", u"Quitar Recibo"_s,
                              [this] { QuitarRecibo1Click(); });
    popupItem(DBGrid1, "N1", QString(), {});
    Cancelar1 = popupItem(DBGrid1, "Cancelar1", u"Cancelar"_s, [this] { Cancelar1Click(); });
    FormCreate();
    search();
}

void TfrmProcRecibo::bindSearch(const QString &text)
{
    SearchDialog::bindSearch(text);
    // With 1, the pattern 12% finds receipts 12, 120 and 1203, and the zero padding in the query's
    // order puts 9 before 10. With 0, names are matched and sorted.
    query()->bind(u"pornumero"_s, rbRecibo->isChecked() ? 1 : 0);
}

void TfrmProcRecibo::RadioGroup1Click()
{
    // Clearing an edit that is already empty emits no textChanged, so the new choice needs an
    // explicit search.
    if (Edit1->text().isEmpty())
        search();
    else
        Edit1->clear();
}

void TfrmProcRecibo::pick()
{
    if (!query()->Active() || query()->IsEmpty())
        return;
    // Read before close(), so the code no longer depends on the query's row.
    const qint64 codrecibo = query()->FieldByName(u"codrecibo"_s).AsInteger();
    close();
    // False asks for the receipt to be changed; TfrmRecibo still shows a settled or cancelled one
    // read only.
    if (m_pick.open)
        m_pick.open(codrecibo, false);
}

qint64 TfrmProcRecibo::openReceipt()
{
    if (!query()->Active() || query()->IsEmpty())
        return 0;
    // Judges the row as the list last read it, so another workstation may have closed the receipt
    // since.
    const QString refusal = finance::receiptClosedRefusal(
        !query()->FieldByName(u"dtquitacao"_s).IsNull(),
        query()->FieldByName(u"cancelado"_s).AsString() == u"S");
    if (refusal.isEmpty())
        return query()->FieldByName(u"codrecibo"_s).AsInteger();
    QApplication::beep();
    platform::Warn(this, refusal, platform::titles::Atencao);
    return 0;
}

void TfrmProcRecibo::QuitarRecibo1Click()
{
    const qint64 codrecibo = openReceipt();
    if (codrecibo == 0)
        return;
    close();
    // True only brings the receipt up with "Quitar" enabled; the settling waits for that button.
    if (m_pick.open)
        m_pick.open(codrecibo, true);
}

void TfrmProcRecibo::Cancelar1Click()
{
    const qint64 codrecibo = openReceipt();
    if (codrecibo == 0)
        return;
    if (!platform::Ask(this, u"Deseja cancelar este recibo?"_s, platform::titles::Atencao, platform::Preset::No))
        return;
    // Catches a receipt closed after the list was read; any other exception leaves before the new
    // search.
    try {
        finance::cancelServiceReceipt(codrecibo, this);
    } catch (const finance::ReceiptClosed &) {
        QApplication::beep();
        platform::Warn(this, finance::kReceiptClosedMessage, platform::titles::Atencao);
    }
    // Runs after a refusal too, so the row shows its present state; the code kept above then finds
    // the receipt again.
    search();
    query()->Locate(u"codrecibo"_s, codrecibo);
}

TARVELO_REGISTER_WINDOW(TfrmProcRecibo)
