/*
 * Edits what products are made of: a product is picked on the first page, and the second shows its
 * bill, where components are added with a quantity or deleted. The Setup given by the caller
 * supplies the SQL, the texts, the level and a few switches, so one class serves several windows.
 * A line is first gathered in m_pending when the quantity box is left, and only btnInserir writes
 * it; another product or component drops it. Writing and deleting go through the production
 * functions, after which readBill shows the result.
 */
#include "stock/production/billwindow.h"

#include "app/charcase.h"
#include "app/fieldkit.h"
#include "app/fieldsteps.h"
#include "app/formlayout.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/numbers/clock.h"
#include "stock/production/productionwindows.h"

#include <QAction>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

using namespace Qt::StringLiterals;

// The three steps depend on each other: layOut places the widgets that createControls makes, and
// connectHandlers also needs the tab widget that layOut makes. The lists are searched last, when
// the handlers are already in place.
BillWindow::BillWindow(QWidget *owner, const Setup &setup) : TfrmModelo(owner), m_setup(setup)
{
    setObjectName(QString::fromLatin1(setup.objectName));
    setWindowTitle(setup.caption);
    setClientSize(760, 560);
    createControls();
    layOut();
    connectHandlers();
    // The lists as the window opens: what each shows for an empty text.
    searchList(qryProdutos, Edit2, m_setup.productsAtOpening);
    searchList(qryComponentes, Edit1, m_setup.listsAtOpening);
    PageControl1->setCurrentWidget(tsLista);
}

void BillWindow::createControls()
{
    // The SQL of the Setup has to fit the names used here: both lists take :texto and give codigo
    // and descricao, the components unidade too. The bill takes :produto and gives chave, codigo,
    // descricao, qt and unidade.
    qryProdutos = dataset(u"qryProdutos"_s, m_setup.productsSql);
    qryProdutos->setShowsNoRows(QStringLiteral("uma listagem, sem a chave de cada linha"));
    qryComponentes = dataset(u"qryComponentes"_s, m_setup.componentsSql);
    qryComponentes->setShowsNoRows(QStringLiteral("uma listagem, sem a chave de cada linha"));
    qryMontagem = dataset(u"qryMontagem"_s, m_setup.billSql);
    // Each line's key is read as "chave", of one table or another by the window.
    qryMontagem->setShowsNoRows(
        QStringLiteral("a composição do produto, a chave de cada linha lida com outro nome"));

    tsLista = new QWidget(this);
    tsLista->setObjectName(u"tsLista"_s);
    tsMontagem = new QWidget(this);
    tsMontagem->setObjectName(u"tsMontagem"_s);

    lblPesquisaProduto = label("lblPesquisaProduto", m_setup.productPrompt);
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(u"Edit2"_s);
    setCharCase(Edit2, CharCase::Upper);
    DBGrid1 = new platform::DBGrid(this);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    QList<platform::GridColumn> products{gridColumn(u"codigo"_s, u"Código"_s, 70),
                                         gridColumn(u"descricao"_s, u"Descrição"_s, 420)};
    // Only some windows show the unit of the product; when this is set, productsSql must read
    // unidade.
    if (m_setup.productUnit)
        products.append(gridColumn(u"unidade"_s, u"Unidade"_s, 70));
    DBGrid1->setDataset(qryProdutos, products);

    lblProduto = label("lblProduto");
    lblProduto->setMinimumWidth(300);
    lblProduto->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lblPesquisaComponente = label("lblPesquisaComponente", m_setup.componentPrompt);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(u"Edit1"_s);
    setCharCase(Edit1, CharCase::Upper);
    DBGrid2 = new platform::DBGrid(this);
    DBGrid2->setObjectName(u"DBGrid2"_s);
    DBGrid2->setDataset(qryComponentes, {gridColumn(u"codigo"_s, u"Código"_s, 70),
                                         gridColumn(u"descricao"_s, u"Descrição"_s, 380),
                                         gridColumn(u"unidade"_s, u"Unidade"_s, 70)});
    lblCodigo = label("lblCodigo");
    lblCodigo->setMinimumWidth(80);
    lblCodigo->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lblDescricao = label("lblDescricao");
    lblDescricao->setMinimumWidth(300);
    lblDescricao->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    edtQt = new QLineEdit(this);
    edtQt->setObjectName(u"edtQt"_s);
    edtQt->setMaximumWidth(120);
    btnInserir = button("btnInserir", u"Inserir"_s);
    // Enabled only by edtQtExit, once there is a valid quantity.
    btnInserir->setEnabled(false);
    DBGrid3 = new platform::DBGrid(this);
    DBGrid3->setObjectName(u"DBGrid3"_s);
    // The quantity shows three decimals and grouped thousands: 1234.5 as 1,234.500, with the signs
    // in use.
    DBGrid3->setDataset(qryMontagem, {gridColumn(u"codigo"_s, u"Código"_s, 70),
                                      gridColumn(u"descricao"_s, m_setup.billDescriptionTitle, 360),
                                      gridColumn(u"qt"_s, u"Qtde"_s, 90, u",0.000"_s),
                                      gridColumn(u"unidade"_s, u"Unidade"_s, 70)});
    PopupMenu1 = new QMenu(DBGrid3);
    PopupMenu1->setObjectName(u"PopupMenu1"_s);
    ExcluirItem1 = PopupMenu1->addAction(u"Excluir Item"_s);
    ExcluirItem1->setObjectName(u"ExcluirItem1"_s);
    // The menu is opened by the handler set in connectHandlers, which can then refuse it over an
    // empty bill.
    DBGrid3->setContextMenuPolicy(Qt::CustomContextMenu);

    btnSair = HeaderButton("btnSair", u"Sair"_s, 6);
    // Without the clock lblHora stays null, which is what layOut tests; the timer hangs on the
    // same switch.
    if (m_setup.clock)
        lblHora = label("lblHora");
}

void BillWindow::layOut()
{
    using namespace layout;
    QList<QPushButton *> header{btnSair};
    LayOutHeaderButtons(header);
    // The label is made as a child of the window and moves to the header panel here, beside the
    // buttons already laid out.
    if (lblHora) {
        lblHora->setParent(Panel1);
        Panel1->layout()->addWidget(lblHora);
    }
    VBox{lblPesquisaProduto, Edit2, DBGrid1}.attachTo(tsLista);
    auto *productPanel = new QWidget(tsMontagem);
    productPanel->setObjectName(u"pnlProduto"_s);
    HBox{u"Montagem do Produto:", lblProduto, Stretch{}}.attachTo(productPanel);
    PopupMenu2 = production::commandMenu(productPanel, m_setup.productPanelCommands);
    PopupMenu2->setObjectName(u"PopupMenu2"_s);
    gbMontagem = new QGroupBox(m_setup.billCaption, tsMontagem);
    gbMontagem->setObjectName(u"gbMontagem"_s);
    VBox{DBGrid3}.attachTo(gbMontagem);
    VBox{productPanel,
         lblPesquisaComponente,
         Edit1,
         DBGrid2,
         Form{{u"Código:", lblCodigo, u"Descrição:", lblDescricao},
              {u"Quantidade de Matéria-Prima:", HBox{edtQt, btnInserir, Stretch{}}}},
         gbMontagem}
        .attachTo(tsMontagem);
    // Built only after both pages have their contents. The currentChanged signal is connected
    // later, so adding the tabs reads no bill.
    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(u"PageControl1"_s);
    PageControl1->addTab(tsLista, u"Lista de Produtos"_s);
    PageControl1->addTab(tsMontagem, u"Montagem"_s);
    VBox{PageControl1}.attachTo(Panel2);
}

void BillWindow::connectHandlers()
{
    onClick(btnInserir, &BillWindow::btnInserirClick);
    onClick(btnSair, &BillWindow::btnSairClick);
    connect(Edit2, &QLineEdit::textChanged, this, [this] { platform::guarded([this] { Edit2Change(); }); });
    connect(Edit1, &QLineEdit::textChanged, this, [this] { platform::guarded([this] { Edit1Change(); }); });
    connect(DBGrid1, &platform::DBGrid::rowDoubleClicked, this,
            [this] { platform::guarded([this] { DBGrid1DblClick(); }); });
    // Either the grid's own Enter signal picks the product or the event filter does, which takes
    // Enter as well; with both, one key would pick twice.
    if (!m_setup.anyKeyPicks)
        connect(DBGrid1, &platform::DBGrid::enterPressed, this,
                [this] { platform::guarded([this] { DBGrid1DblClick(); }); });
    else
        DBGrid1->installEventFilter(this);
    connect(ExcluirItem1, &QAction::triggered, this, [this] { platform::guarded([this] { ExcluirItem1Click(); }); });
    connect(DBGrid3, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        // No menu without a line to delete. The point arrives in the coordinates of the grid's
        // viewport and the menu wants those of the screen.
        if (qryMontagem->Active() && !qryMontagem->IsEmpty())
            PopupMenu1->popup(DBGrid3->viewport()->mapToGlobal(at));
    });
    connect(PageControl1, &QTabWidget::currentChanged, this,
            [this] { platform::guarded([this] { PageControl1Change(); }); });
    // The chosen component shows under its list.
    qryComponentes->AfterScroll = [this](platform::Query &) { chooseComponent(); };
    m_steps = new FieldSteps(this);
    // Leaving the box is the one way a line becomes pending, so a quantity typed counts only after
    // the focus has moved on, as it does on the way to the button.
    m_steps->onExit(edtQt, [this] { edtQtExit(); });
    decimalField(edtQt, platform::TypedNumber::quantity());
    if (m_setup.clock) {
        // The timer is a child of the window and ends with it, so it never writes to a label
        // already gone.
        m_clock = new QTimer(this);
        connect(m_clock, &QTimer::timeout, this, [this] {
            lblHora->setText(platform::Clock::now().time().toString(u"HH:mm:ss"_s));
        });
        m_clock->start(1000);
        // Written once now, as the first timeout comes only after a second.
        lblHora->setText(platform::Clock::now().time().toString(u"HH:mm:ss"_s));
    }
}

// The list is closed first in any case, so an empty text with emptyLists false leaves the grid
// empty instead of showing the last result. With emptyLists true the empty text is searched like
// any other.
void BillWindow::searchList(platform::Query *list, QLineEdit *edit, bool emptyLists)
{
    list->Close();
    if (edit->text().isEmpty() && !emptyLists)
        return;
    list->bind(u"texto"_s, platform::likePrefix(edit->text()));
    list->Open();
}

void BillWindow::Edit2Change()
{
    searchList(qryProdutos, Edit2, m_setup.productsAtOpening);
}

void BillWindow::Edit1Change()
{
    searchList(qryComponentes, Edit1, m_setup.listsAtOpening);
    // A search that leaves the list closed has no row to move to, so the labels are brought up to
    // date here and not left to AfterScroll alone.
    chooseComponent();
}

// Copies the current component to the labels and checks the pending line against it. With
// component 12 pending, moving to 15 drops the line, while a new search that lands on 12 again
// keeps it. No current row always drops it.
void BillWindow::chooseComponent()
{
    const bool any = qryComponentes->Active() && !qryComponentes->IsEmpty();
    lblCodigo->setText(any ? qryComponentes->FieldByName(u"codigo"_s).AsString() : QString());
    lblDescricao->setText(any ? qryComponentes->FieldByName(u"descricao"_s).AsString() : QString());
    if (!any || qryComponentes->FieldByName(u"codigo"_s).AsInteger() != m_pending.component)
        dropPending();
}

// "Inserir" writes the product in hand and the component shown: another of
// either, chosen after the quantity box was left, waits for the box again.
void BillWindow::dropPending()
{
    // Emptying the line and disabling the button go together; the button must not be usable with
    // nothing pending.
    m_pending = {};
    btnInserir->setEnabled(false);
}

// Makes the product the one in hand and reads its bill. It also serves to refresh the same product
// after a change, and then a pending line survives; only another product drops it.
void BillWindow::readBill(qint64 product)
{
    if (product != m_pending.product)
        dropPending();
    m_product = product;
    // The query has to be closed and opened again for the new parameter to take effect.
    qryMontagem->Close();
    qryMontagem->bind(u"produto"_s, product);
    qryMontagem->Open();
}

void BillWindow::DBGrid1DblClick()
{
    if (!qryProdutos->Active() || qryProdutos->IsEmpty())
        return;
    // The bill is read before the page changes: setCurrentWidget sets off PageControl1Change,
    // which then finds the product already in hand and does not read it a second time.
    readBill(qryProdutos->FieldByName(u"codigo"_s).AsInteger());
    lblProduto->setText(qryProdutos->FieldByName(u"descricao"_s).AsString());
    PageControl1->setCurrentWidget(tsMontagem);
}

void BillWindow::PageControl1Change()
{
    // Where tabReadsBill is off, going to the second page by its tab shows the bill last picked,
    // whatever row the list is on.
    if (!m_setup.tabReadsBill || PageControl1->currentWidget() != tsMontagem)
        return;
    if (!qryProdutos->Active() || qryProdutos->IsEmpty())
        return;
    // Coming back to the same product keeps the bill and a pending line as they were.
    if (qryProdutos->FieldByName(u"codigo"_s).AsInteger() == m_product)
        return;
    readBill(qryProdutos->FieldByName(u"codigo"_s).AsInteger());
    lblProduto->setText(qryProdutos->FieldByName(u"descricao"_s).AsString());
}

// The pending line: the product in hand, the chosen component and the typed
// quantity (empty is 1). A quantity of zero or less makes no line.
void BillWindow::edtQtExit()
{
    if (edtQt->text().trimmed().isEmpty())
        edtQt->setText(u"1"_s);
    // Disabled before the check, so that after a refused quantity the line pending from before
    // cannot be inserted.
    btnInserir->setEnabled(false);
    const double qt = typedFigure(edtQt);
    if (qt <= 0) {
        platform::MessageBox(this, {.text = u"A quantidade deve ser maior que zero."_s,
                                    .title = platform::titles::Atencao,
                                    .icon = platform::Icon::Warning});
        return;
    }
    // The product is the one in hand, not the current row of the first page, which may have moved
    // since. A component of 0 stands for none shown.
    m_pending.product = m_product;
    m_pending.component = qryComponentes->Active() && !qryComponentes->IsEmpty()
                              ? qryComponentes->FieldByName(u"codigo"_s).AsInteger()
                              : 0;
    m_pending.qt = qt;
    // Enabled even with no product or component; btnInserirClick tells the user which choice is
    // missing.
    btnInserir->setEnabled(true);
}

void BillWindow::btnInserirClick()
{
    // 0 marks a choice not made; both are needed before anything is written.
    if (m_pending.product == 0 || m_pending.component == 0) {
        platform::MessageBox(this, {.text = u"Escolha o produto e o item da montagem antes de inserir."_s,
                                    .title = platform::titles::Atencao,
                                    .icon = platform::Icon::Warning});
        return;
    }
    // The values come from m_pending, not from the controls. On either refusal the pending line
    // and the button stay as they are, so the same line can be tried again.
    const production::BillRefusal refusal = production::addBillLine(
        m_setup.level, m_setup.model, m_pending.product, m_pending.component, m_pending.qt);
    if (refusal == production::BillRefusal::Duplicate) {
        platform::MessageBox(this, {.text = u"Esta matéria já existe no produto em questão."_s,
                                    .title = platform::titles::Atencao,
                                    .icon = platform::Icon::Warning});
        return;
    }
    if (refusal == production::BillRefusal::ContainsItself) {
        platform::MessageBox(this, {.text = u"Um produto não pode fazer parte da sua própria montagem."_s,
                                    .title = platform::titles::Atencao,
                                    .icon = platform::Icon::Warning});
        return;
    }
    // The line is written: clearing it keeps a second click from sending it again. The next one
    // needs the quantity box to be left once more.
    btnInserir->setEnabled(false);
    m_pending = {};
    readBill(m_product);
}

void BillWindow::ExcluirItem1Click()
{
    if (!qryMontagem->Active() || qryMontagem->IsEmpty())
        return;
    // The question starts on "No", so an Enter pressed without reading deletes nothing.
    if (!platform::Ask(this, u"Deseja excluir esse item?"_s, platform::titles::Atencao, platform::Preset::No))
        return;
    // Only the row as the grid shows it: one changed or deleted at another
    // workstation meanwhile is told what changed, kept, and shown as it now is.
    const bool finished = m_setup.level == production::Level::Finished;
    // The level decides the table and its key: cadmaterial for finished products, cadmaterialprodi
    // otherwise. As chave comes from billSql, that SQL has to read the same table, or the key
    // would point to a row of the other.
    const platform::sql::RowAsRead line =
        platform::sql::RowAsRead::byKey(finished ? u"cadmaterial"_s : u"cadmaterialprodi"_s,
                                        finished ? u"codmaterial"_s : u"codmaterialprodi"_s,
                                        qryMontagem->FieldByName(u"chave"_s).value())
            .with(u"qt"_s, qryMontagem->FieldByName(u"qt"_s).value())
            .figure(u"qt"_s, u"A quantidade de %1"_s.arg(
                                 qryMontagem->FieldByName(u"descricao"_s).AsString().trimmed()));
    try {
        production::removeBillLine(m_setup.level, line);
    } catch (const platform::sql::RowChanged &changed) {
        // Read again before the warning, so the grid behind the message already has the present
        // values. If it showed 2 and the row now has 3, nothing is deleted and 3 appears.
        readBill(m_product);
        platform::Warn(this, changed.message(), platform::titles::Atencao);
        return;
    }
    readBill(m_product);
}

void BillWindow::btnSairClick()
{
    close();
}

// Watches the product grid where any key picks, as connectHandlers installs it only then. Other
// events, and keys that are not taken, go on to the base class.
bool BillWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Any character, Enter among them.
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Letters, digits and the space pick the product. Arrows carry no text and Esc carries a
        // character that does not print, so moving in the list and leaving it still work.
        if (enter || (!key->text().isEmpty() && key->text().at(0).isPrint())) {
            platform::guarded([this] { DBGrid1DblClick(); });
            // The key ends here; passed on, the grid would act on it too.
            return true;
        }
    }
    return TfrmModelo::eventFilter(watched, event);
}
