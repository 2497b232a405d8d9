#include "finance/payables/tfrmbaixadetituloapagar.h"

#include "app/charcase.h"
#include "app/fieldsteps.h"
#include "app/formlayout.h"
#include "app/helddocument.h"
#include "app/logincontext.h"
#include "app/windownames.h"
#include "finance/payables/chequepayment.h"
#include "finance/payables/dropdownlookup.h"
#include "finance/payables/settlement.h"
#include "platform/connection.h"
#include "platform/data/binders.h"
#include "platform/data/rowasread.h"
#include "platform/dateedit.h"
#include "platform/numbers/clock.h"

#include <QAction>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>

#include <tuple>

using platform::Button;
using platform::Icon;
using platform::Money;

namespace {

constexpr auto kTitle = "select * from contaspagar where coddebito = :coddebito";
constexpr auto kSupplier = "select * from cadfornec where codfornec = :codfornec";
constexpr auto kAccount = "select * from cadcontagerencial where codconta = :codconta";
// Empty until the clerk asks for a list.
constexpr auto kOpenTitles = R"(
select p.*, f.*, p.dtvencimento < current_date as atrasado
from contaspagar p
join cadfornec f on f.codfornec = p.codfornec
where p.dtpagamento is null
  and (:pordata = 0 or p.dtvencimento between :d1 and :d2)
  and (:pornome = 0 or f.fornecedor like :nome)
order by p.dtvencimento, p.coddebito)";
constexpr auto kSpecies = R"(
select *
from cadmoeda
where tipo not in ('CC', 'CN', 'BD', 'VB', 'PR', 'DS')
order by moeda)";
constexpr auto kBank = "select * from cadbanco where codbanco = :codbanco";
constexpr auto kSuppliersOf = R"(
select codfornec
from contaspagar
where coddebito in (%1)
group by codfornec)";

const QString kMoney = QStringLiteral("##,##0.00");

void paint(QWidget *w, const QColor &colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, colour);
    p.setColor(QPalette::Button, colour);
    w->setPalette(p);
}

// Reads a dataset again with the value bound: one whose statement fails (a
// connection lost) keeps the rows it showed, so a click that fails half-way
// leaves the window showing what it showed.
void readAgain(platform::Query &query, const QString &param, const QVariant &value)
{
    query.bind(param, value);
    query.Refresh();
}

} // namespace

TfrmBaixaDeTituloAPagar::TfrmBaixaDeTituloAPagar(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmBaixaDeTituloAPagar"));
    setWindowTitle(QStringLiteral("Baixa de Título a Pagar"));
    createControls();
    layOut();
    connectHandlers();
    // The title being settled deleted at another workstation: said so at
    // the next press, and the window is left as Quitar leaves it.
    helddocument::hold(this, [this] {
        if (!settling() || !helddocument::editedRowGone(tblContasAPagar))
            return false;
        leaveTitle();
        warn(QStringLiteral("O título foi excluído em outra estação; nada foi gravado."));
        return true;
    });
    PageControl1->setCurrentWidget(tsDetalhes);
    // The server's day, so what it dated today is in the period.
    const QDate today = platform::ServerClock::today();
    D1->setDate(today.addDays(-365));
    D2->setDate(today);
    setInputs(false);
    idleButtons();
    btnQuitar->setEnabled(false);
}

void TfrmBaixaDeTituloAPagar::createControls()
{
    tblContasAPagar = dataset(QStringLiteral("tblContasAPagar"), QString::fromLatin1(kTitle));
    tblContasAPagar->setUpdateTable(QStringLiteral("contaspagar"), QStringLiteral("coddebito"));
    tblContasAPagar->setAutoEdit(false);
    // A title paid with cheques hands them over in the settlement's own
    // transaction: both are written, or neither. Paid otherwise, the lines a
    // cheque payment left under it paid nothing.
    tblContasAPagar->BeforePost = [this](platform::Query &title) {
        if (m_chequePayment)
            m_chequePayment->handOver(title.FieldByName(QStringLiteral("vlpago")).AsMoney());
        else
            finance::dropLinesPayingNothing(title.FieldByName(QStringLiteral("coddebito")).AsInteger());
        return true;
    };
    for (const char *field : {"valor", "vlpago", "vldesconto", "vljuros"})
        tblContasAPagar->setDisplayFormat(QString::fromLatin1(field), kMoney);
    tblFonecedor = dataset(QStringLiteral("tblFonecedor"), QString::fromLatin1(kSupplier));
    tblFonecedor->setShownRows(QStringLiteral("cadfornec"), QStringLiteral("codfornec"));
    tblContaGerencial = dataset(QStringLiteral("tblContaGerencial"), QString::fromLatin1(kAccount));
    tblContaGerencial->setShownRows(QStringLiteral("cadcontagerencial"),
                                    QStringLiteral("codconta"));
    qryDebitosEmAberto =
        dataset(QStringLiteral("qryDebitosEmAberto"), QString::fromLatin1(kOpenTitles));
    qryDebitosEmAberto->setShownRows(QStringLiteral("contaspagar"), QStringLiteral("coddebito"),
                                     QStringLiteral("p"));
    for (const char *field : {"valor", "vlpago", "vldesconto", "vljuros"})
        qryDebitosEmAberto->setDisplayFormat(QString::fromLatin1(field), kMoney);
    qryMoeda = dataset(QStringLiteral("qryMoeda"), QString::fromLatin1(kSpecies));
    qryMoeda->setShownRows(QStringLiteral("cadmoeda"), QStringLiteral("codmoeda"));
    qrybco = dataset(QStringLiteral("qrybco"), QString::fromLatin1(kBank));
    qrybco->setShownRows(QStringLiteral("cadbanco"), QStringLiteral("codbanco"));

    btnQuitar = HeaderButton("btnQuitar", QStringLiteral("Quitar"), 1);
    btnSalvar = HeaderButton("btnSalvar", QStringLiteral("Salvar"), 2);
    btnCancelar = HeaderButton("btnCancelar", QStringLiteral("Cancelar"), 3);
    btnSair = HeaderButton("btnSair", QStringLiteral("Sair"), 6);

    const auto shown = [this](const char *name, platform::Query *query, const char *field) {
        QLabel *l = boundLabel(name, query, QString::fromLatin1(field));
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setMinimumWidth(90);
        return l;
    };
    lblCodigo = shown("lblCodigo", tblContasAPagar, "coddebito");
    lblCodFornec = shown("lblCodFornec", tblContasAPagar, "codfornec");
    lblFornecedor = shown("lblFornecedor", tblFonecedor, "fornecedor");
    lblCnpj = shown("lblCnpj", tblFonecedor, "cgc");
    lblIe = shown("lblIe", tblFonecedor, "ie");
    // Room for a whole CNPJ and state registration, whichever supplier is shown.
    for (QLabel *document : {lblCnpj, lblIe})
        document->setMinimumWidth(document->fontMetrics().horizontalAdvance(QStringLiteral("00.000.000/0000-00 ")) +
                                  2 * document->frameWidth() + 4);
    lblEndereco = shown("lblEndereco", tblFonecedor, "endereco");
    lblDtLancamento = shown("lblDtLancamento", tblContasAPagar, "dtlancamento");
    lblDtVencimento = shown("lblDtVencimento", tblContasAPagar, "dtvencimento");
    lblValor = shown("lblValor", tblContasAPagar, "valor");
    lblVlPago = shown("lblVlPago", tblContasAPagar, "vlpago");
    lblCodConta = shown("lblCodConta", tblContasAPagar, "codconta");
    lblDescricao = shown("lblDescricao", tblContaGerencial, "descricao");
    edtDesconto = boundEdit("edtDesconto", tblContasAPagar, QStringLiteral("vldesconto"));
    edtJuros = boundEdit("edtJuros", tblContasAPagar, QStringLiteral("vljuros"));
    edtHistorico = boundEdit("edtHistorico", tblContasAPagar, QStringLiteral("historico"), 500);
    setCharCase(edtHistorico, CharCase::Upper);
    lkMoeda = new DropDownLookup(this);
    lkMoeda->setObjectName(QStringLiteral("lkMoeda"));
    lkMoeda->setMinimumWidth(200);
    new platform::LookupComboBinder(lkMoeda, tblContasAPagar, QStringLiteral("moeda"), qryMoeda,
                                    QStringLiteral("codmoeda"), QStringLiteral("moeda"));
    lblMoeda = label("lblMoeda");
    lblMoeda->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lblMoeda->setMinimumWidth(90);
    // The species the title names, not the list's current row.
    connect(lkMoeda, &QComboBox::currentIndexChanged, lblMoeda,
            [this] { lblMoeda->setText(lkMoeda->currentText()); });
    edtBanco = new QLineEdit(this);
    edtBanco->setObjectName(QStringLiteral("edtBanco"));
    lblBanco = shown("lblBanco", qrybco, "banco");

    D1 = new platform::DateEdit(this);
    D1->setObjectName(QStringLiteral("D1"));
    D2 = new platform::DateEdit(this);
    D2->setObjectName(QStringLiteral("D2"));
    btnPesquisar = button("btnPesquisar", QStringLiteral("Pesquisar"), 7);
    btnMostrarTodos = button("btnMostrarTodos", QStringLiteral("Mostrar Todos"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    setCharCase(Edit1, CharCase::Upper);
    DBGrid1 = new platform::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DBGrid1->setDataset(
        qryDebitosEmAberto,
        {gridColumn(QStringLiteral("coddebito"), QStringLiteral("Débito"), 60),
         gridColumn(QStringLiteral("dtvencimento"), QStringLiteral("Vencimento"), 80),
         gridColumn(QStringLiteral("valor"), QStringLiteral("Valor"), 80, kMoney),
         gridColumn(QStringLiteral("codfornec"), QStringLiteral("Cód. Fornecedor"), 105),
         gridColumn(QStringLiteral("fornecedor"), QStringLiteral("Fornecedor"), 200),
         gridColumn(QStringLiteral("dtlancamento"), QStringLiteral("Lançado"), 80),
         gridColumn(QStringLiteral("dtpagamento"), QStringLiteral("Dt.Pagamento"), 90),
         gridColumn(QStringLiteral("vldesconto"), QStringLiteral("Desconto"), 70, kMoney),
         gridColumn(QStringLiteral("vljuros"), QStringLiteral("Juros"), 70, kMoney),
         gridColumn(QStringLiteral("vlpago"), QStringLiteral("Vl.Pago"), 80, kMoney),
         gridColumn(QStringLiteral("moeda"), QStringLiteral("Moeda"), 50),
         gridColumn(QStringLiteral("historico"), QStringLiteral("Histórico"), 220),
         gridColumn(QStringLiteral("codconta"), QStringLiteral("Cód.Conta"), 60),
         gridColumn(QStringLiteral("quitado"), QStringLiteral("Quitado"), 50)});
    // Titles past their due date by the server's day stand out.
    DBGrid1->datasetModel()->rowStyle = [](const platform::Query &q, int) {
        platform::RowStyle style;
        if (q.FieldByName(QStringLiteral("atrasado")).AsInteger() == 1)
            style.foreground = QBrush(Qt::red);
        return style;
    };

    const auto action = [this](const char *name, const QString &caption) {
        auto *a = new QAction(caption, DBGrid1);
        a->setObjectName(QString::fromLatin1(name));
        DBGrid1->addAction(a);
        return a;
    };
    DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    BaixaTotal1 = action("BaixaTotal1", QStringLiteral("Baixa Total"));
    BaixaParcial1 = action("BaixaParcial1", QStringLiteral("Baixa Parcial"));
    action("N1", QString())->setSeparator(true);
    BaixarTitulosSelecionados1 = action("BaixarTitulosSelecionados1",
                                        QStringLiteral("Baixar Títulos Selecionados com Cheque"));
}

void TfrmBaixaDeTituloAPagar::layOut()
{
    setClientSize(780, 520);
    LayOutHeaderButtons({btnQuitar, btnSalvar, btnCancelar, btnSair});
    for (QLineEdit *e : {edtDesconto, edtJuros, edtBanco})
        e->setMaximumWidth(110);
    // Names and texts get the room of a long one.
    for (QWidget *w : {static_cast<QWidget *>(lblFornecedor), static_cast<QWidget *>(lblEndereco),
                       static_cast<QWidget *>(edtHistorico)})
        w->setMinimumWidth(420);
    for (QLabel *l : {lblDescricao, lblBanco, lblMoeda})
        l->setMinimumWidth(200);
    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    const std::tuple<QWidget **, const char *, const char *> pages[] = {
        {&tsDetalhes, "tsDetalhes", "Detalhes"}, {&tsListagem, "tsListagem", "Listagem"}};
    for (const auto &[page, name, title] : pages) {
        *page = new QWidget;
        (*page)->setObjectName(QString::fromLatin1(name));
        PageControl1->addTab(*page, QString::fromLatin1(title));
    }
    using namespace layout;
    VBox{PageControl1}.attachTo(Panel2);
    VBox{HBox{Form{{u"Código:", lblCodigo, u"Cód. Fornecedor:", lblCodFornec},
                   {u"Fornecedor:", lblFornecedor},
                   {u"CNPJ:", lblCnpj, u"IE:", lblIe},
                   {u"Endereço:", lblEndereco},
                   {u"Dt. Lançamento:", lblDtLancamento, u"Dt. Vencimento:", lblDtVencimento},
                   {u"Valor:", lblValor, u"Valor Pago:", lblVlPago},
                   {u"Cód. Conta:", lblCodConta, u"Descrição:", lblDescricao},
                   {u"Valor Desconto:", edtDesconto, u"Valor Juros:", edtJuros},
                   {u"Histórico", edtHistorico},
                   {u"Selecione a Moeda:", HBox{lkMoeda, lblMoeda}},
                   {u"Banco da Baixa:", HBox{edtBanco, lblBanco}}},
              Stretch{}},
         Stretch{}}
        .attachTo(tsDetalhes);
    VBox{HBox{u"Selecione um período para as datas de vencimentos:", D1, D2, btnPesquisar,
              btnMostrarTodos, Stretch{}},
         HBox{u"Digite o nome do fornecedor:", Edit1},
         DBGrid1}
        .attachTo(tsListagem);
}

void TfrmBaixaDeTituloAPagar::connectHandlers()
{
    onClick(btnQuitar, &TfrmBaixaDeTituloAPagar::btnQuitarClick);
    onClick(btnSalvar, &TfrmBaixaDeTituloAPagar::btnSalvarClick);
    onClick(btnCancelar, &TfrmBaixaDeTituloAPagar::btnCancelarClick);
    onClick(btnSair, &TfrmBaixaDeTituloAPagar::btnSairClick);
    onClick(btnPesquisar, &TfrmBaixaDeTituloAPagar::btnPesquisarClick);
    onClick(btnMostrarTodos, &TfrmBaixaDeTituloAPagar::btnMostrarTodosClick);
    setKeyButtons({{Qt::Key_Escape, btnSair}});
    const auto guard = [this](void (TfrmBaixaDeTituloAPagar::*handler)()) {
        return [this, handler] { platform::guarded([&] { (this->*handler)(); }); };
    };
    connect(Edit1, &QLineEdit::textEdited, this, guard(&TfrmBaixaDeTituloAPagar::Edit1Change));
    connect(DBGrid1, &platform::DBGrid::rowDoubleClicked, this,
            guard(&TfrmBaixaDeTituloAPagar::DBGrid1DblClick));
    connect(DBGrid1, &platform::DBGrid::enterPressed, this,
            guard(&TfrmBaixaDeTituloAPagar::DBGrid1Enter));
    connect(BaixaTotal1, &QAction::triggered, this,
            guard(&TfrmBaixaDeTituloAPagar::DBGrid1DblClick));
    connect(BaixaParcial1, &QAction::triggered, this,
            guard(&TfrmBaixaDeTituloAPagar::BaixaParcial1Click));
    connect(BaixarTitulosSelecionados1, &QAction::triggered, this,
            guard(&TfrmBaixaDeTituloAPagar::BaixarTitulosSelecionados1Click));
    connect(PageControl1, &QTabWidget::currentChanged, this,
            guard(&TfrmBaixaDeTituloAPagar::PageControl1Change));
    connect(edtBanco, &QLineEdit::textChanged, this,
            guard(&TfrmBaixaDeTituloAPagar::edtBancoChange));
    edtBanco->installEventFilter(this);
    lkMoeda->beforeDropDown = [this] {
        bool open = false;
        platform::guarded([&] { open = lkMoedaDropDown(); });
        return open;
    };
    // After the binder, which has put the chosen species into the title.
    connect(lkMoeda, &QComboBox::activated, this, guard(&TfrmBaixaDeTituloAPagar::lkMoedaCloseUp));
    // Interest and discount change what is paid as they are typed.
    connect(tblContasAPagar, &platform::Query::dataChanged, this,
            [this](const platform::Field *field) {
                if (field && (field->fieldName() == u"vldesconto" || field->fieldName() == u"vljuros"))
                    platform::guarded([this] { liveAmount(); });
            });
}

bool TfrmBaixaDeTituloAPagar::eventFilter(QObject *watched, QEvent *event)
{
    // A box or another window taking the focus is no exit.
    if (watched == edtBanco && event->type() == QEvent::FocusOut && edtBanco->isEnabled()) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            runExitStep(edtBanco, [this] { edtBancoExit(); });
    }
    return TfrmModelo::eventFilter(watched, event);
}

bool TfrmBaixaDeTituloAPagar::settling() const
{
    return tblContasAPagar->State() == platform::DatasetState::Edit;
}

void TfrmBaixaDeTituloAPagar::setInputs(bool enabled, bool bankToo)
{
    for (QWidget *w : {static_cast<QWidget *>(edtDesconto), static_cast<QWidget *>(edtJuros),
                       static_cast<QWidget *>(edtHistorico), static_cast<QWidget *>(lkMoeda)})
        w->setEnabled(enabled);
    if (bankToo)
        edtBanco->setEnabled(enabled);
}

// After a settlement, its abandon or its cancellation.
void TfrmBaixaDeTituloAPagar::idleButtons()
{
    m_chequePayment.reset();
    btnSalvar->setEnabled(false);
    btnCancelar->setEnabled(false);
    btnQuitar->setEnabled(true);
    btnSair->setEnabled(true);
}

void TfrmBaixaDeTituloAPagar::warn(const QString &text, Icon icon)
{
    platform::MessageBox(this, {.text = text, .title = platform::titles::Atencao, .icon = icon});
}

// ---------------------------------------------------------------- the list

void TfrmBaixaDeTituloAPagar::reloadList(bool byDate, bool byName)
{
    m_byDate = byDate;
    m_byName = byName;
    qryDebitosEmAberto->Close();
    // Dates that do not read leave the list closed, with the conversion message.
    const QDate from = byDate ? D1->date() : QDate();
    const QDate to = byDate ? D2->date() : QDate();
    const QString name = byName ? Edit1->text() : QString();
    qryDebitosEmAberto->bind(QStringLiteral("pordata"), byDate ? 1 : 0)
        .bind(QStringLiteral("d1"), from)
        .bind(QStringLiteral("d2"), to)
        .bind(QStringLiteral("pornome"), name.isEmpty() ? 0 : 1)
        .bind(QStringLiteral("nome"), platform::likePrefix(name));
    qryDebitosEmAberto->Open();
}

void TfrmBaixaDeTituloAPagar::refreshList()
{
    if (qryDebitosEmAberto->Active())
        reloadList(m_byDate, m_byName);
}

void TfrmBaixaDeTituloAPagar::btnPesquisarClick()
{
    reloadList(true, false);
}

void TfrmBaixaDeTituloAPagar::btnMostrarTodosClick()
{
    reloadList(false, true);
}

void TfrmBaixaDeTituloAPagar::Edit1Change()
{
    reloadList(true, true);
}

// ---------------------------------------------------------------- choosing

void TfrmBaixaDeTituloAPagar::openTitle(const QVariant &coddebito)
{
    readAgain(*tblContasAPagar, QStringLiteral("coddebito"), coddebito);
    readAgain(*tblFonecedor, QStringLiteral("codfornec"),
              tblContasAPagar->FieldByName(QStringLiteral("codfornec")).value());
    readAgain(*tblContaGerencial, QStringLiteral("codconta"),
              tblContasAPagar->FieldByName(QStringLiteral("codconta")).value());
}

void TfrmBaixaDeTituloAPagar::PageControl1Change()
{
    // A title being settled stays in place.
    if (PageControl1->currentWidget() != tsDetalhes || settling())
        return;
    if (qryDebitosEmAberto->Active() && !qryDebitosEmAberto->IsEmpty())
        openTitle(qryDebitosEmAberto->FieldByName(QStringLiteral("coddebito")).value());
}

void TfrmBaixaDeTituloAPagar::choose(bool enableQuitar)
{
    if (settling() || !qryDebitosEmAberto->Active() || qryDebitosEmAberto->IsEmpty())
        return;
    const QVariantMap listed = platform::sql::RowAsRead::of(*qryDebitosEmAberto, QStringLiteral("contaspagar"),
                                                            QStringLiteral("coddebito"), QStringLiteral("p"))
                                   .columns;
    openTitle(qryDebitosEmAberto->FieldByName(QStringLiteral("coddebito")).value());
    PageControl1->setCurrentWidget(tsDetalhes);
    if (enableQuitar)
        btnQuitar->setEnabled(true);
    // The details show the title as it is now; the list showed it otherwise.
    if (const QString what = finance::titleDifference(listed, titleShown()); !what.isEmpty())
        warn(QStringLiteral("Este título foi alterado em outra estação depois que a lista foi lida "
                            "(%1). Ele é mostrado agora como está.")
                 .arg(what),
             Icon::Warning);
}

QVariantMap TfrmBaixaDeTituloAPagar::titleShown() const
{
    QVariantMap shown;
    if (tblContasAPagar->Active() && !tblContasAPagar->IsEmpty()) {
        for (const platform::Field *field : tblContasAPagar->fields())
            shown.insert(field->fieldName(), field->value());
    }
    return shown;
}

void TfrmBaixaDeTituloAPagar::DBGrid1DblClick()
{
    choose(true);
}

void TfrmBaixaDeTituloAPagar::DBGrid1Enter()
{
    choose(false);
}

// ---------------------------------------------------------------- settlement

void TfrmBaixaDeTituloAPagar::btnQuitarClick()
{
    if (!tblContasAPagar->Active() || tblContasAPagar->IsEmpty())
        return;
    // Everything the settlement stands on is read before the window turns to
    // paying: a read that fails (a connection lost) leaves the window as it
    // was, Quitar to be pressed again, never paying a title it has not read.
    // Read again: another workstation may have settled or changed it meanwhile.
    const QVariantMap shown = titleShown();
    openTitle(tblContasAPagar->FieldByName(QStringLiteral("coddebito")).value());
    if (tblContasAPagar->IsEmpty()) {
        refreshList();
        return;
    }
    const bool paid = tblContasAPagar->FieldByName(QStringLiteral("quitado")).AsString() == u"S";
    const bool hasPayment = !tblContasAPagar->FieldByName(QStringLiteral("dtpagamento")).IsNull();
    if (paid || hasPayment) {
        if (!hasPayment)
            return;
        warn(finance::kAlreadySettled);
        setInputs(false);
        idleButtons();
        refreshList();
        return;
    }
    refreshList();
    // The clerk settles the figures shown: changed since, they are shown as
    // they now are, for Quitar to be pressed on them.
    if (const QString what = finance::titleDifference(shown, titleShown()); !what.isEmpty()) {
        warn(QStringLiteral("Este título foi alterado em outra estação (%1). Ele é mostrado agora "
                            "como está: confira e clique em Quitar de novo.")
                 .arg(what),
             Icon::Warning);
        return;
    }
    qryMoeda->Refresh();
    // The user's cash box, as leaving the bank field would take it.
    const QString bank =
        CurrentCashAccount.trimmed().isEmpty() ? QStringLiteral("0") : CurrentCashAccount.trimmed();
    const bool bankFound = findBank(bank);

    // Nothing from here on can fail on the server.
    setInputs(true);
    btnSalvar->setEnabled(true);
    btnCancelar->setEnabled(true);
    btnQuitar->setEnabled(false);
    btnSair->setEnabled(false);
    m_titleAsRead.clear();
    for (const platform::Field *field : tblContasAPagar->fields())
        m_titleAsRead.insert(field->fieldName(), field->value());
    tblContasAPagar->Edit();
    {
        // Looked up above.
        const QSignalBlocker quiet(edtBanco);
        edtBanco->setText(bank);
    }
    liveAmount();
    bankChecked(bankFound);
}

// What is paid follows the value, the interest and the discount.
void TfrmBaixaDeTituloAPagar::liveAmount()
{
    if (!settling())
        return;
    const auto money = [this](const char *field) {
        return tblContasAPagar->FieldByName(QString::fromLatin1(field)).AsMoney();
    };
    tblContasAPagar->FieldByName(QStringLiteral("vlpago"))
        .setValue(finance::settledAmount(money("valor"), money("vljuros"), money("vldesconto")));
}

void TfrmBaixaDeTituloAPagar::btnSalvarClick()
{
    if (!settling())
        return;
    if (!tblContasAPagar->inputAccepted())
        return;
    if (tblContasAPagar->FieldByName(QStringLiteral("moeda")).AsString().trimmed().isEmpty()) {
        warn(QStringLiteral("Por favor, selecione uma moeda para ser possível executar a baixa do "
                            "título."),
             Icon::Error);
        lkMoeda->setFocus();
        paint(lkMoeda, Qt::cyan);
        return;
    }
    const QString bank = edtBanco->text().trimmed();
    if (bank.isEmpty() || bank == u"0" || !findBank()) {
        warn(QStringLiteral("Por favor, selecione um banco para ser possível executar a baixa do "
                            "título."),
             Icon::Error);
        edtBanco->setFocus();
        paint(edtBanco, Qt::cyan);
        return;
    }
    liveAmount();
    if (!chequePaymentStillPays())
        return;
    const QString refusal = finance::settlementRefusal(
        tblContasAPagar->FieldByName(QStringLiteral("vlpago")).AsMoney());
    if (!refusal.isEmpty()) {
        warn(refusal, Icon::Warning);
        edtDesconto->setFocus();
        return;
    }
    if (!platform::Ask(this, QStringLiteral("Tem certeza de que quer quitar o título?"), platform::titles::Atencao, platform::Preset::No)) {
        tblContasAPagar->Cancel();
        warn(QStringLiteral("O Processo foi abortado com sucesso."));
        setInputs(false, false);
        idleButtons();
        return;
    }
    const auto set = [this](const char *field, const QVariant &value) {
        tblContasAPagar->FieldByName(QString::fromLatin1(field)).setValue(value);
    };
    set("dtpagamento", platform::ServerClock::today());
    set("quitado", QStringLiteral("S"));
    set("codbanco", qrybco->FieldByName(QStringLiteral("codbanco")).value());
    set("coddebitobaixa", tblContasAPagar->FieldByName(QStringLiteral("coddebito")).value());
    set("codusurbaixa", CurrentUserCode.toLongLong());
    // One statement in its transaction; a title settled or changed meanwhile
    // elsewhere fails it and stays to be cancelled. Paid with cheques, the
    // title is read again before they are handed over, and the cheque
    // payment tells what became of it.
    if (!(m_chequePayment ? postWithChequePayment() : tblContasAPagar->Post()))
        return;
    setInputs(false);
    idleButtons();
    refreshList();
    warn(QStringLiteral("Baixa concluída com sucesso."));
}

// A cheque payment is processed for the amount the title was to pay then; a
// Salvar that stopped early (a figure to mend, the bank) leaves the interest,
// the discount and the history open to edits, and the payment would pay
// another amount than the one booked. It is given up, with its lines kept
// under the title for the cheque payment to be opened again.
bool TfrmBaixaDeTituloAPagar::chequePaymentStillPays()
{
    if (!m_chequePayment)
        return true;
    const Money booked = tblContasAPagar->FieldByName(QStringLiteral("vlpago")).AsMoney();
    if (booked == m_chequePayment->pays)
        return true;
    const Money pays = m_chequePayment->pays;
    m_chequePayment.reset();
    btnSalvar->setEnabled(false);
    warn(finance::settlementNotThePayment(pays, booked), Icon::Warning);
    return false;
}

// The settlement of a title paid with cheques, which hands them over in its
// transaction: the title is locked and read again whole before anything is
// written, and one settled, gone or changed at another workstation since
// Quitar read it refuses the payment there (finance::SettlementRefused, told
// by the cheque payment in its own words), rather than the Post refusing the
// row in words for a window the clerk is not in.
bool TfrmBaixaDeTituloAPagar::postWithChequePayment()
{
    platform::Connection *connection = tblContasAPagar->connection();
    const qint64 coddebito = m_titleAsRead.value(QStringLiteral("coddebito")).toLongLong();
    return platform::retryOnConflict(connection, [&] {
        platform::Transaction transaction(connection);
        finance::lockPayableAsRead(coddebito, m_titleAsRead, connection);
        if (!tblContasAPagar->Post())
            return false;
        transaction.commit();
        return true;
    });
}

// The title being settled was settled or changed elsewhere meanwhile: it is
// shown as it now is, and the window is left as Quitar leaves it for a
// settled title.
void TfrmBaixaDeTituloAPagar::leaveTitle()
{
    const QVariant coddebito = tblContasAPagar->FieldByName(QStringLiteral("coddebito")).value();
    tblContasAPagar->Cancel();
    openTitle(coddebito);
    setInputs(false);
    idleButtons();
    refreshList();
}

void TfrmBaixaDeTituloAPagar::btnCancelarClick()
{
    tblContasAPagar->Cancel();
    setInputs(false, false);
    idleButtons();
    warn(QStringLiteral("Operação cancelada com sucesso."));
}

void TfrmBaixaDeTituloAPagar::btnSairClick()
{
    close();
}

// ---------------------------------------------------------------- bank and species

bool TfrmBaixaDeTituloAPagar::findBank()
{
    return findBank(edtBanco->text().trimmed());
}

bool TfrmBaixaDeTituloAPagar::findBank(const QString &code)
{
    readAgain(*qrybco, QStringLiteral("codbanco"), code.toLongLong());
    return !qrybco->IsEmpty();
}

void TfrmBaixaDeTituloAPagar::edtBancoChange()
{
    if (!edtBanco->text().trimmed().isEmpty())
        findBank();
}

void TfrmBaixaDeTituloAPagar::edtBancoExit()
{
    if (edtBanco->text().trimmed().isEmpty())
        edtBanco->setText(QStringLiteral("0"));
    bankChecked(findBank());
}

void TfrmBaixaDeTituloAPagar::bankChecked(bool found)
{
    if (found) {
        paint(edtBanco, Qt::white);
        return;
    }
    const platform::MessageBoxRequest question{
        .text = QStringLiteral("Você tem que digitar um código válido para o banco em que vai baixar. "
                               "Deseja informar agora?"),
        .title = platform::titles::Atencao,
        .icon = Icon::Error,
        .buttons = Button::Yes | Button::No};
    if (platform::MessageBox(this, question) == Button::Yes)
        edtBanco->setFocus();
}

bool TfrmBaixaDeTituloAPagar::lkMoedaDropDown()
{
    qryMoeda->Refresh();
    return true;
}

void TfrmBaixaDeTituloAPagar::lkMoedaCloseUp()
{
    if (!settling())
        return;
    // A cheque payment made for the species chosen before is not this one's.
    m_chequePayment.reset();
    const QString moeda = tblContasAPagar->FieldByName(QStringLiteral("moeda")).AsString().trimmed();
    const QString tipo = !moeda.isEmpty() && qryMoeda->Locate(QStringLiteral("codmoeda"), moeda)
                             ? qryMoeda->FieldByName(QStringLiteral("tipo")).AsString().trimmed()
                             : QString();
    if (tipo != u"CH" && tipo != u"CP") {
        btnSalvar->setEnabled(true);
        btnCancelar->setEnabled(true);
        return;
    }
    // A cheque species settles only once the cheque payment has paid the title
    // and enabled Salvar again.
    btnSalvar->setEnabled(false);
    btnCancelar->setEnabled(true);
    if (!platform::Ask(this, QStringLiteral("Você selecionou a forma de pagamento CHEQUE ou CHEQUE "
                                            "PRÓPRIO, deseja continuar?"), platform::titles::Atencao))
        return;
    ChequePaymentOfTitle payment;
    payment.title = titleInSettlement();
    payment.enableSave = [this](bool on) { btnSalvar->setEnabled(on); };
    payment.pressSave = [this](ProcessedChequePayment processed) {
        m_chequePayment = std::move(processed);
        if (btnSalvar->isEnabled())
            btnSalvarClick();
    };
    payment.refreshList = [this] { refreshList(); };
    payment.leaveTitle = [this] { leaveTitle(); };
    platform::OpenWindowWith(windows::TfrmChequePagamento, this, payment);
}

PayableInSettlement TfrmBaixaDeTituloAPagar::titleInSettlement() const
{
    const auto field = [this](const char *name) -> const platform::Field & {
        return tblContasAPagar->FieldByName(QString::fromLatin1(name));
    };
    PayableInSettlement t;
    if (!tblContasAPagar->Active() || tblContasAPagar->IsEmpty())
        return t;
    t.coddebito = field("coddebito").AsInteger();
    t.codfornec = field("codfornec").AsInteger();
    t.fornecedor = tblFonecedor->Active() && !tblFonecedor->IsEmpty()
                       ? tblFonecedor->FieldByName(QStringLiteral("fornecedor")).AsString()
                       : QString();
    t.dtvencimento = field("dtvencimento").AsDate();
    t.valor = field("valor").AsMoney();
    t.juros = field("vljuros").AsMoney();
    t.desconto = field("vldesconto").AsMoney();
    // What the title pays is worked out of its figures, as Salvar writes it,
    // whatever its paid column held when it was read.
    t.vlpago = finance::settledAmount(t.valor, t.juros, t.desconto);
    return t;
}

// ---------------------------------------------------------------- the list's menu

void TfrmBaixaDeTituloAPagar::BaixaParcial1Click()
{
    if (!qryDebitosEmAberto->Active() || qryDebitosEmAberto->IsEmpty())
        return;
    if (!platform::Ask(this, QStringLiteral("Deseja quitar este título parcialmente?"), platform::titles::Atencao))
        return;
    PartialPaymentOfTitle partial;
    partial.coddebito = qryDebitosEmAberto->FieldByName(QStringLiteral("coddebito")).AsInteger();
    partial.codfornec = qryDebitosEmAberto->FieldByName(QStringLiteral("codfornec")).AsInteger();
    partial.refreshList = [this] { refreshList(); };
    platform::OpenWindowWith(windows::TfrmBaixaContasPagarParcial, this, partial);
}

void TfrmBaixaDeTituloAPagar::BaixarTitulosSelecionados1Click()
{
    if (!qryDebitosEmAberto->Active())
        return;
    QList<qint64> keys;
    for (const QVariant &key : DBGrid1->selectedValues(QStringLiteral("coddebito")))
        keys.append(key.toLongLong());
    if (keys.size() < 2) {
        warn(QStringLiteral("Não está selecionado mais de um lançamento para que possamos "
                            "prosseguir."),
             Icon::Warning);
        return;
    }
    platform::Query suppliers(this);
    finance::setKeyList(suppliers, QString::fromLatin1(kSuppliersOf), keys);
    suppliers.Open();
    if (suppliers.RecordCount() > 1) {
        warn(QStringLiteral("Foi selecionado mais de um fonecedor. Não posso permitir a operação"),
             Icon::Warning);
        return;
    }
    ChequePaymentOfTitles payment;
    payment.coddebitos = keys;
    payment.codfornec = suppliers.FieldByName(QStringLiteral("codfornec")).AsInteger();
    payment.title = titleInSettlement();
    payment.refreshList = [this] { refreshList(); };
    platform::OpenWindowWith(windows::TfrmPagamentoTitulos, this, payment);
}

TARVELO_REGISTER_WINDOW(TfrmBaixaDeTituloAPagar)
