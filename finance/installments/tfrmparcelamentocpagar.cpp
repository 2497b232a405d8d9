/*
 * Takes the data of a supplier bill and books its installments as payables. Novo opens the fields
 * for entry, and leaving the supplier or account field looks the code up, offering a search when
 * it is not found. btnInserirClick() checks the entry again, asks for confirmation, gathers an
 * InstallmentRun and passes it to writeInstallments(), after which the fields are locked. The
 * three queries hold state shared by the handlers: the supplier and account labels follow the last
 * lookup, and the current record of qryEmpresa is the branch that gets booked.
 */
#include "finance/installments/tfrmparcelamentocpagar.h"

#include "app/fieldkit.h"
#include "app/actionlist.h"
#include "app/charcase.h"
#include "app/formlayout.h"
#include "app/tfrmpincipal.h"
#include "app/windownames.h"
#include "finance/installments/installments.h"
#include "finance/payroll/codelookup.h"
#include "finance/payroll/fieldexits.h"
#include "platform/data/binders.h"
#include "platform/dateedit.h"
#include "platform/dialogs.h"
#include "platform/numbers/clock.h"
#include "platform/numbers/format.h"
#include "platform/print/printdata.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

using platform::Button;
using platform::Icon;
using platform::Money;

namespace {

// This query and the next name their parameter codigo, whatever the column, since both are looked
// up through the same codeFound().
constexpr auto kSupplier = "select * from cadfornec where codfornec = :codigo";
constexpr auto kAccount = "select * from cadcontagerencial where codconta = :codigo";
constexpr auto kCompanies = "select * from cadempresa order by codempresa";


// The box must already have its layout, because the button is added through box->layout(). The
// button group makes the choice exclusive and is separate for each box, so type and step are
// chosen independently.
QRadioButton *radio(QGroupBox *box, QButtonGroup *group, const char *name, const QString &caption)
{
    auto *r = new QRadioButton(caption, box);
    r->setObjectName(QString::fromLatin1(name));
    group->addButton(r);
    box->layout()->addWidget(r);
    layout::keepSizeHint(r);
    return r;
}

} // namespace

TfrmParcelamentoCPagar::TfrmParcelamentoCPagar(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmParcelamentoCPagar"));
    setWindowTitle(QStringLiteral("Parcelamento de Contas a Pagar"));
    // The pointers stay null until this has run, so it must come before the layout, the handlers
    // and the starting values.
    createControls();
    layOut();
    connectHandlers();
    // The server's date, so a workstation with a wrong clock still proposes the right issue date.
    edtDtEmissao->setDate(platform::ServerClock::today());
    rbTipoA->setChecked(true);
    rbIncluirMes->setChecked(true);
    // Proposes the company with code 1; openCompanies() falls back to the first one when that code
    // is not registered.
    openCompanies(1);
    setEntering(false);
}

void TfrmParcelamentoCPagar::createControls()
{
    qryFornecedor = dataset(QStringLiteral("qryFornecedor"), QString::fromLatin1(kSupplier));
    qryFornecedor->setShownRows(QStringLiteral("cadfornec"), QStringLiteral("codfornec"));
    qryContaGerencial = dataset(QStringLiteral("qryContaGerencial"), QString::fromLatin1(kAccount));
    qryContaGerencial->setShownRows(QStringLiteral("cadcontagerencial"),
                                    QStringLiteral("codconta"));
    qryEmpresa = dataset(QStringLiteral("qryEmpresa"), QString::fromLatin1(kCompanies));
    qryEmpresa->setShownRows(QStringLiteral("cadempresa"), QStringLiteral("codempresa"));

    btnNovo = HeaderButton("btnNovo", QStringLiteral("Novo"), 0);
    btnCancelar = HeaderButton("btnCancelar", QStringLiteral("Cancelar"), 3);
    btnSair = HeaderButton("btnSair", QStringLiteral("Sair"), 6);

    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    tsDetalhes = new QWidget;
    tsDetalhes->setObjectName(QStringLiteral("tsDetalhes"));
    PageControl1->addTab(tsDetalhes, QStringLiteral("Detalhes"));

    // A maxLength of 0 leaves the length at QLineEdit's own limit, as for edtValor.
    const auto edit = [this](const char *name, const QString &text, int maxLength = 0) {
        auto *e = new QLineEdit(text, tsDetalhes);
        e->setObjectName(QString::fromLatin1(name));
        setCharCase(e, CharCase::Upper);
        if (maxLength > 0)
            e->setMaxLength(maxLength);
        return e;
    };
    const auto shown = [this](const char *name, platform::Query *query, const char *field) {
        QLabel *l = boundLabel(name, query, QString::fromLatin1(field));
        l->setParent(tsDetalhes);
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setMinimumWidth(200);
        return l;
    };
    const auto search = [this](const char *name, const QString &tip) {
        QPushButton *b = button(name, QStringLiteral("..."));
        // Moved under tsDetalhes because setEntering() looks only at that page's direct children;
        // elsewhere the button would stay enabled outside an entry.
        b->setParent(tsDetalhes);
        b->setToolTip(tip);
        b->setFixedWidth(b->sizeHint().height() + 6);
        return b;
    };
    edtCodFornec = edit("edtCodFornec", QStringLiteral("0"), 18);
    btnPesquisarFornecedor = search("btnPesquisarFornecedor", QStringLiteral("Procura Fornecedor"));
    lblFantasia = shown("lblFantasia", qryFornecedor, "fantasia");
    lblFornecedor = shown("lblFornecedor", qryFornecedor, "fornecedor");
    lblFornecedor->setMinimumWidth(300);
    edtConta = edit("edtConta", QStringLiteral("0"), 9);
    btnPesquisaConta = search("btnPesquisaConta", QStringLiteral("Procura Conta Gerencial"));
    lblConta = shown("lblConta", qryContaGerencial, "descricao");
    edtValor = edit("edtValor", QStringLiteral("0,00"));
    decimalField(edtValor, platform::TypedNumber::amount());
    edtDias = edit("edtDias", QStringLiteral("30"), 5);
    decimalField(edtDias, platform::TypedNumber::count());
    edtParcela = edit("edtParcela", QStringLiteral("1"), 5);
    decimalField(edtParcela, platform::TypedNumber::count());

    rgTipo = new QGroupBox(QStringLiteral("Tipo"), tsDetalhes);
    rgTipo->setObjectName(QStringLiteral("rgTipo"));
    // Created before the radio buttons, which radio() adds to this layout.
    new QHBoxLayout(rgTipo);
    auto *types = new QButtonGroup(rgTipo);
    rbTipoA = radio(rgTipo, types, "rgTipo0", QStringLiteral("A"));
    rbTipoB = radio(rgTipo, types, "rgTipo1", QStringLiteral("B"));
    RadioGroup1 = new QGroupBox(QStringLiteral("Tipo:"), tsDetalhes);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    new QHBoxLayout(RadioGroup1);
    auto *steps = new QButtonGroup(RadioGroup1);
    rbIncluirDias = radio(RadioGroup1, steps, "RadioGroup10", QStringLiteral("Incluir Dias"));
    rbIncluirMes = radio(RadioGroup1, steps, "RadioGroup11", QStringLiteral("Incluir Mês"));

    edtHistorico = edit("edtHistorico", QString(), 500);
    edtHistorico->setMinimumWidth(420);
    edtNota = edit("edtNota", QStringLiteral("0"), 11);
    edtDuplicata = edit("edtDuplicata", QStringLiteral("0"), 20);
    edtDtEmissao = new platform::DateEdit(tsDetalhes);
    edtDtEmissao->setObjectName(QStringLiteral("edtDtEmissao"));
    edtVencimento = new platform::DateEdit(tsDetalhes);
    edtVencimento->setObjectName(QStringLiteral("edtVencimento"));
    // The casts give the list a single element type, as DateEdit is a class derived from
    // QLineEdit. edtHistorico is left out because its minimum width of 420 exceeds this maximum.
    for (QLineEdit *e : {edtCodFornec, edtConta, edtValor, edtDias, edtParcela, edtNota,
                         edtDuplicata, static_cast<QLineEdit *>(edtDtEmissao),
                         static_cast<QLineEdit *>(edtVencimento)})
        e->setMaximumWidth(120);

    lcbFilial = new QComboBox(tsDetalhes);
    lcbFilial->setObjectName(QStringLiteral("lcbFilial"));
    lcbFilial->setMinimumWidth(240);
    lblFilial = shown("lblFilial", qryEmpresa, "fantasia");
    btnInserir = button("btnInserir", QStringLiteral("Processar"), 2);
    btnInserir->setParent(tsDetalhes);
}

void TfrmParcelamentoCPagar::layOut()
{
    setClientSize(720, 430);
    LayOutHeaderButtons({btnNovo, btnCancelar, btnSair});
    using namespace layout;
    VBox{PageControl1}.attachTo(Panel2);
    VBox{Form{{u"Código Fornecedor:", HBox{edtCodFornec, btnPesquisarFornecedor, lblFantasia,
                                            lblFornecedor}},
              {u"Conta Gerencial:", HBox{edtConta, btnPesquisaConta, lblConta, Stretch{}}},
              {u"Valor:", HBox{edtValor, u"Dias:", edtDias, u"Parcelas:", edtParcela, Stretch{}}},
              {u"", HBox{rgTipo, RadioGroup1, Stretch{}}},
              {u"Histórico:", edtHistorico},
              {u"Nota:", HBox{edtNota, u"Duplicata:", edtDuplicata, Stretch{}}},
              {u"Emissão:", HBox{edtDtEmissao, u"1º Vencimento:", edtVencimento, Stretch{}}},
              {u"", HBox{VBox{lcbFilial, lblFilial}, Stretch{}}}},
         HBox{Stretch{}, btnInserir},
         Stretch{}}
        .attachTo(tsDetalhes);

    // With this policy Qt shows the page's own actions as its right-click menu, so the two
    // registers can be opened from here. Without a main window the menu has no actions.
    tsDetalhes->setContextMenuPolicy(Qt::ActionsContextMenu);
    if (frmPincipal) {
        tsDetalhes->addAction(frmPincipal->Action1->action(QStringLiteral("CadForncedor")));
        tsDetalhes->addAction(frmPincipal->Action1->action(QStringLiteral("CadContaGerencial")));
    }
}

void TfrmParcelamentoCPagar::connectHandlers()
{
    onClick(btnNovo, &TfrmParcelamentoCPagar::btnNovoClick);
    onClick(btnCancelar, &TfrmParcelamentoCPagar::btnCancelarClick);
    onClick(btnSair, &TfrmParcelamentoCPagar::btnSairClick);
    onClick(btnInserir, &TfrmParcelamentoCPagar::btnInserirClick);
    onClick(btnPesquisarFornecedor, &TfrmParcelamentoCPagar::btnPesquisarFornecedorClick);
    onClick(btnPesquisaConta, &TfrmParcelamentoCPagar::btnPesquisaContaClick);
    // activated comes from the user's choice and not from setCurrentIndex(), so the refill in
    // openCompanies() does not call this handler again.
    connect(lcbFilial, &QComboBox::activated, this,
            [this] { platform::guarded([this] { lcbFilialClick(); }); });
    m_exits = new FieldExits(this);
    m_exits->add(edtCodFornec, [this] { edtCodFornecExit(); });
    m_exits->add(edtConta, [this] { edtContaExit(); });
    // The note and the duplicate have no register to look up, so leaving them blank just puts a
    // zero in the field.
    m_exits->add(edtNota, [this] { finance::zeroWhenBlank(edtNota); });
    m_exits->add(edtDuplicata, [this] { finance::zeroWhenBlank(edtDuplicata); });
    m_exits->add(edtParcela, [this] { edtParcelaExit(); });
}

void TfrmParcelamentoCPagar::setEntering(bool entering)
{
    // Direct children are enough: a disabled group box disables its radio buttons too. DateEdit
    // fields match as QLineEdit, while labels match none of the casts and keep showing their
    // values.
    for (QWidget *w : tsDetalhes->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QGroupBox *>(w) ||
            qobject_cast<QComboBox *>(w) || qobject_cast<QPushButton *>(w))
            w->setEnabled(entering);
    }
    // Novo and Cancelar are opposites, so an entry in progress cannot be started again. Sair is
    // not touched and works in both states.
    btnNovo->setEnabled(!entering);
    btnCancelar->setEnabled(entering);
}

void TfrmParcelamentoCPagar::warn(const QString &text, QWidget *field)
{
    // The focus moves after the message, so the operator returns to the field to correct. A null
    // field leaves the focus alone.
    platform::Warn(this, text, platform::titles::Atencao);
    if (field)
        field->setFocus();
}

// ---------------------------------------------------------------- the branch

void TfrmParcelamentoCPagar::openCompanies(const QVariant &codempresa)
{
    qryEmpresa->Close();
    qryEmpresa->Open();
    // Clearing and refilling change the current index several times; the blocker keeps those
    // passing states from being signalled.
    const QSignalBlocker quiet(lcbFilial);
    lcbFilial->clear();
    const platform::QueryRows rows(*qryEmpresa);
    for (int row = 0; row < rows.count(); ++row)
        lcbFilial->addItem(rows.value(row, QStringLiteral("fantasia")).toString(),
                           rows.value(row, QStringLiteral("codempresa")));
    // Besides finding the row, Locate() leaves qryEmpresa on it, and that record is what lblFilial
    // shows and btnInserirClick() books. An unknown code falls back to the first company.
    if (!qryEmpresa->Locate(QStringLiteral("codempresa"), codempresa))
        qryEmpresa->First();
    // RecNo() counts from 1 and the combo from 0, so record 3 is item 2. This holds because the
    // items were added from the same rows in the same order. An empty table selects nothing.
    lcbFilial->setCurrentIndex(qryEmpresa->IsEmpty() ? -1 : qryEmpresa->RecNo() - 1);
}

void TfrmParcelamentoCPagar::lcbFilialClick()
{
    // currentData() returns a copy, so the code outlives the clear() of the combo inside
    // openCompanies().
    openCompanies(lcbFilial->currentData());
}

// ---------------------------------------------------------------- commands

void TfrmParcelamentoCPagar::btnNovoClick()
{
    // Only enables the fields: what the previous entry left in them stays, which lets a similar
    // bill be entered with few changes.
    setEntering(true);
    edtCodFornec->setFocus();
}

void TfrmParcelamentoCPagar::btnCancelarClick()
{
    setEntering(false);
}

void TfrmParcelamentoCPagar::btnSairClick()
{
    close();
}

void TfrmParcelamentoCPagar::btnInserirClick()
{
    finance::InstallmentRun run;
    if (const QString refused = typedFigureError(edtValor); !refused.isEmpty()) {
        platform::Warn(this, refused, platform::titles::Atencao);
        edtValor->setFocus();
        return;
    }
    // A figure that reads can still be zero or negative, so the amount is compared as well; the
    // initial "0,00" gets no further than this.
    const std::optional<Money> value = typedMoney(edtValor);
    // Installments of nothing are no bill.
    if (!value || *value <= Money()) {
        platform::ShowError(this, QStringLiteral("Não existe um valor válido para o(s) lançamento(s)."), platform::titles::Atencao);
        return;
    }
    // The amount is not divided among the installments: 100,00 in 3 installments books three
    // payables of 100,00, 300,00 in all.
    run.valor = *value;
    // Payables of no registered supplier would never be listed to be paid.
    if (!finance::codeFound(*qryFornecedor, edtCodFornec->text(), false))
        return warn(QStringLiteral("Por favor, informe um fornecedor cadastrado."), edtCodFornec);
    // Paid, they reach the cash book through their account.
    if (!finance::codeFound(*qryContaGerencial, edtConta->text(), false))
        return warn(QStringLiteral("Por favor, informe uma conta gerencial cadastrada."), edtConta);
    const std::optional<qint64> count = typedWholeOrTell(edtParcela);
    if (!count)
        return;
    if (*count < 1)
        return warn(QStringLiteral("Por favor, informe um número de parcelas maior que zero."),
                    edtParcela);
    // The days field is read only when stepping by days, so its content cannot hold up a monthly
    // run.
    const bool byDays = rbIncluirDias->isChecked();
    std::optional<qint64> days;
    if (byDays) {
        days = typedWholeOrTell(edtDias);
        if (!days)
            return;
    }
    const std::optional<qint64> note = finance::typedCode(edtNota->text());
    if (!note)
        return warn(QStringLiteral("Por favor, informe um número válido para a nota."), edtNota);
    // Dates that do not read stop here with the conversion message.
    const QDate first = edtVencimento->date();
    run.dtemissaonf = edtDtEmissao->date();

    // The checks come before the question, so a Yes leads straight to the booking and a No leaves
    // the entry open with nothing written.
    if (!platform::Ask(this, QStringLiteral("Deseja processar as parcelas agora?"), platform::titles::Atencao))
        return;
    // These dereferences rely on codeFound() having accepted the same texts above; keep those
    // checks ahead of them.
    run.codfornec = *finance::typedCode(edtCodFornec->text());
    run.codconta = *finance::typedCode(edtConta->text());
    run.historico = edtHistorico->text();
    run.numnota = *note;
    // Repeats the zero that leaving the field puts in, for a blank that reaches this point. Other
    // text is stored as typed, outer blanks included.
    run.duplicata = edtDuplicata->text().trimmed().isEmpty() ? QStringLiteral("0")
                                                              : edtDuplicata->text();
    run.tipo = rbTipoB->isChecked() ? QStringLiteral("B") : QStringLiteral("A");
    // Taken from the query's current record, not from the combo. With no company registered the
    // branch is passed as an empty QVariant.
    run.codfilial = qryEmpresa->IsEmpty()
                        ? QVariant()
                        : qryEmpresa->FieldByName(QStringLiteral("codempresa")).value();
    // Both fields are limited to five characters, so the figures fit an int. By month, days is
    // unset and the 0 passed is not used. By days, 3 installments of 30 from 10/01/2023 fall on
    // 10/01, 09/02 and 11/03.
    run.dueDates = finance::installmentDueDates(
        first, int(*count), byDays ? finance::InstallmentStep::Days : finance::InstallmentStep::Month,
        int(days.value_or(0)));
    // An exception here skips the success message and setEntering(false), so the typed entry stays
    // open for another try.
    finance::writeInstallments(run);
    platform::Inform(this, QStringLiteral("Lançamentos feitos com sucesso."), platform::titles::Informacao);
    setEntering(false);
}

void TfrmParcelamentoCPagar::btnPesquisarFornecedorClick()
{
    // The exit handler goes along as the callback, so a code picked in the search passes the same
    // lookup as a typed one.
    openSearch(windows::TfrmProcFornecedor, edtCodFornec, [this] { edtCodFornecExit(); });
}

void TfrmParcelamentoCPagar::btnPesquisaContaClick()
{
    openSearch(windows::TfrmProcConta, edtConta, [this] { edtContaExit(); });
}

// ---------------------------------------------------------------- fields

void TfrmParcelamentoCPagar::edtCodFornecExit()
{
    finance::zeroWhenBlank(edtCodFornec);
    // The lookup also refreshes the supplier labels, which are bound to this query. Answering No
    // below leaves the unknown code in the field, so btnInserirClick() looks it up again.
    if (finance::codeFound(*qryFornecedor, edtCodFornec->text(), false))
        return;
    if (platform::Ask(this, QStringLiteral("Não foi encontrada esse fornecedor em nossos "
                                            "registros, deseja procurar em uma lista?"), platform::titles::Atencao))
        btnPesquisarFornecedorClick();
}

void TfrmParcelamentoCPagar::edtContaExit()
{
    finance::zeroWhenBlank(edtConta);
    if (finance::codeFound(*qryContaGerencial, edtConta->text(), false))
        return;
    if (platform::Ask(this, QStringLiteral("Não foi encontrada essa conta em nossos registros, "
                                            "deseja procurar em uma lista?"), platform::titles::Atencao))
        btnPesquisaContaClick();
}

void TfrmParcelamentoCPagar::edtParcelaExit()
{
    const QString text = edtParcela->text().trimmed();
    // Only a blank or a plain "0" becomes 1 here. Another figure below one, such as "-2", is left
    // for btnInserirClick() to refuse.
    if (text.isEmpty() || text == u"0")
        edtParcela->setText(QStringLiteral("1"));
}

TARVELO_REGISTER_WINDOW(TfrmParcelamentoCPagar)
