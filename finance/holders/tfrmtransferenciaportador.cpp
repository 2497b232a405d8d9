/*
 * Shows one title and records its passage to another holder. prepare() receives the title and
 * fills the labels; the radio group picks a row of kKinds, whose query fills the holder list
 * through readHolders(). btnProcessarClick() asks, checks the history and the holder, writes a
 * Transfer event for the title's codrec to the holder log and closes the window. m_kind selects
 * both the query behind the list and the kind logged with the code chosen from it, so the list and
 * m_kind must change together.
 */
#include "finance/holders/tfrmtransferenciaportador.h"

#include "app/charcase.h"
#include "app/formlayout.h"
#include "app/windownames.h"
#include "core/finance/holderlog.h"
#include "finance/payables/dropdownlookup.h"
#include "platform/radiogroup.h"
#include "platform/connection.h"
#include "platform/data/query.h"
#include "platform/dialogs.h"
#include "platform/numbers/format.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using platform::Button;
using platform::Icon;

namespace {

// The holders of each kind, in the radio group's order: the code and the name.
struct HolderKind
{
    finance::Holder::Kind kind;
    const char *sql;
};
// Indexed by the radio group's item index, so the rows must follow the captions in
// createControls(): Fornecedor is item 2, hence kKinds[2], the Supplier row. The queries rename
// their columns to codigo and nome because readHolders() reads those two names whatever the table.
const HolderKind kKinds[] = {
    {finance::Holder::Kind::Bank, "select codbanco as codigo, banco as nome from cadbanco order by banco"},
    {finance::Holder::Kind::Customer,
     "select codcli as codigo, cliente as nome from cadcliente order by cliente"},
    {finance::Holder::Kind::Supplier,
     "select codfornec as codigo, fantasia as nome from cadfornec order by fantasia"},
    {finance::Holder::Kind::Employee, "select codfunc as codigo, nome from cadfunc order by nome"},
};


} // namespace

TfrmTransferenciaPortador::TfrmTransferenciaPortador(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmTransferenciaPortador"));
    setWindowTitle(QStringLiteral("Transferência de Portador"));
    createControls();
    layOut();
    connectHandlers();
    RadioGroup1->setItemIndex(0);
    // Fills the list for the first kind at once, so the window opens with m_kind, the radio group
    // and the list in agreement.
    RadioGroup1Click();
}

void TfrmTransferenciaPortador::createControls()
{
    qryPortadores = dataset(QStringLiteral("qryPortadores"));
    qryPortadores->setShowsNoRows(QStringLiteral("uma listagem, sem a chave de cada linha"));
    const auto shown = [this](const char *name, int width) {
        QLabel *l = label(name);
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setMinimumWidth(width);
        return l;
    };
    lblCliente = shown("lblCliente", 320);
    lblValor = shown("lblValor", 100);
    lblValor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblLancamento = shown("lblLancamento", 100);
    lblNumCheque = shown("lblNumCheque", 100);
    RadioGroup1 = new platform::RadioGroup("RadioGroup1", QStringLiteral("Tipo de Portador:"),
                                 {QStringLiteral("Banco"), QStringLiteral("Cliente"),
                                  QStringLiteral("Fornecedor"), QStringLiteral("Funcionário")},
                                 2, this);
    DBLookupComboBox1 = new DropDownLookup(this);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox1->setMinimumWidth(320);
    DBText1 = shown("DBText1", 320);
    edtHistorico = new QLineEdit(this);
    edtHistorico->setObjectName(QStringLiteral("edtHistorico"));
    edtHistorico->setMaxLength(200);
    setCharCase(edtHistorico, CharCase::Upper);
    btnProcessar = HeaderButton("btnProcessar", QStringLiteral("Processar"), 2);
    btnSair = HeaderButton("btnSair", QStringLiteral("Sair"), 6);
}

void TfrmTransferenciaPortador::layOut()
{
    setClientSize(560, 330);
    LayOutHeaderButtons({btnProcessar, btnSair});
    using namespace layout;
    VBox{Form{{u"Cliente:", lblCliente},
              {u"Valor", lblValor, u"Lançamento:", lblLancamento},
              {u"Nº Cheque:", lblNumCheque}},
         HBox{RadioGroup1, Stretch{}},
         DBLookupComboBox1,
         Form{{u"Portador:", DBText1}, {u"Histórico:", edtHistorico}},
         Stretch{}}
        .attachTo(Panel2);
}

void TfrmTransferenciaPortador::connectHandlers()
{
    onClick(btnProcessar, &TfrmTransferenciaPortador::btnProcessarClick);
    onClick(btnSair, &TfrmTransferenciaPortador::btnSairClick);
    setKeyButtons({{Qt::Key_Escape, btnSair}});
    connect(RadioGroup1, &platform::RadioGroup::itemClicked, this,
            [this] { platform::guarded([this] { RadioGroup1Click(); }); });
    DBLookupComboBox1->beforeDropDown = [this] {
        platform::guarded([this] { readHolders(); });
        return true;
    };
    connect(DBLookupComboBox1, &QComboBox::currentIndexChanged, DBText1,
            [this] { DBText1->setText(DBLookupComboBox1->currentText()); });
}

void TfrmTransferenciaPortador::prepare(const TitleOfHolderQuery &title)
{
    // btnProcessarClick() takes codrec from this copy; the labels below are for display and are
    // not read back.
    m_title = title;
    lblCliente->setText(title.cliente);
    lblValor->setText(platform::FormatFloat(QStringLiteral("##,##0.00"), title.valor));
    lblLancamento->setText(QString::number(title.codrec));
    lblNumCheque->setText(title.numcheque);
}

// The list of the kind chosen, read again; the holder chosen stays chosen.
void TfrmTransferenciaPortador::readHolders()
{
    // Kept by code and not by row, since the new reading may put the same holder at another
    // position.
    const QVariant chosen = DBLookupComboBox1->currentData();
    qryPortadores->setSql(QString::fromLatin1(kKinds[m_kind].sql));
    qryPortadores->Open();
    DBLookupComboBox1->clear();
    for (qryPortadores->First(); !qryPortadores->Eof(); qryPortadores->Next())
        DBLookupComboBox1->addItem(qryPortadores->FieldByName(QStringLiteral("nome")).AsString(),
                                   qryPortadores->FieldByName(QStringLiteral("codigo")).value());
    // QComboBox selects the first item added to an empty list, so the index is set explicitly:
    // back to the code chosen before, or to -1 when there was none or findData() no longer finds
    // it.
    DBLookupComboBox1->setCurrentIndex(chosen.isValid() ? DBLookupComboBox1->findData(chosen) : -1);
    DBText1->setText(DBLookupComboBox1->currentText());
}

void TfrmTransferenciaPortador::RadioGroup1Click()
{
    // A negative index, meaning no item chosen, becomes 0 so that kKinds is not read before its
    // start.
    m_kind = std::max(RadioGroup1->itemIndex(), 0);
    // Cleared before readHolders(), which would otherwise carry the chosen code over to the new
    // kind: customer 7 would select supplier 7, an unrelated holder.
    DBLookupComboBox1->clear();
    readHolders();
}

void TfrmTransferenciaPortador::btnProcessarClick()
{
    if (!platform::Ask(this, QStringLiteral("Deseja mudar o portador?"), platform::titles::Pergunta))
        return;
    // Counted without the outer blanks: "ABC" followed by three spaces counts as three and is
    // refused, "ABCDE" passes. The text logged further down is the one typed, blanks included.
    if (edtHistorico->text().trimmed().size() < 5) {
        platform::Warn(this, QStringLiteral("Por favor, digite um histórico válido"), platform::titles::Atencao);
        return;
    }
    const std::optional<finance::HolderLog> log = finance::HolderLog::open(this);
    if (!log)
        return;
    // With no row chosen currentData() is an invalid QVariant, which toLongLong() turns into 0, so
    // this check must come before the holder is built.
    if (DBLookupComboBox1->currentIndex() < 0) {
        platform::Warn(this, QStringLiteral("Por favor, selecione o novo portador do título."), platform::titles::Atencao);
        return;
    }
    const finance::Holder holder{kKinds[m_kind].kind, DBLookupComboBox1->currentData().toLongLong()};
    // Run again whole when another workstation's transaction took its place.
    platform::retryOnConflict(nullptr, [&] {
        // Created inside the lambda so that each attempt has a transaction of its own; an
        // exception from write() leaves before commit().
        platform::Transaction transaction;
        log->write({.codrec = m_title.codrec,
                    .event = finance::HolderEvent::Transfer,
                    .detail = edtHistorico->text(),
                    .holder = holder});
        transaction.commit();
    });
    close();
}

void TfrmTransferenciaPortador::btnSairClick()
{
    close();
}

TARVELO_REGISTER_WINDOW(TfrmTransferenciaPortador)
