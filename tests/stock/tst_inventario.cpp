#include "tests/stock/stockfixture.h"
#include "tests/support/paper.h"
#include "tests/support/seed.h"
#include "tests/support/stockfigures.h"
#include "tests/support/refusedcommits.h"
#include "tests/support/widgets.h"

#include "platform/connection.h"
#include "platform/print/printjob.h"
#include "platform/radiogroup.h"
#include "stock/inventory/inventorycounts.h"
#include "stock/inventory/tfrmatualizacontagem.h"
#include "stock/inventory/tfrmatualizainventario.h"
#include "stock/inventory/tfrmdiginventario.h"
#include "stock/inventory/tfrmdigitacaoinventario.h"
#include "stock/inventory/tfrmgerainventario.h"
#include "stock/inventory/tfrmlistaconfestoque.h"
#include "stock/inventory/tfrmrelacaocontageminventario.h"
#include "stock/inventory/tfrmrelacaodiginventario.h"
#include "stock/inventory/tfrmrelinventario.h"
#include "platform/print/graphicreport.h"
#include "platform/print/printdata.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>

using platform::Button;
using namespace Qt::StringLiterals;
using namespace stockfixture;

namespace {

// Types one line in the typing window as a clerk does: a click into the
// product's box, then product, quantity and counter each typed and left by
// Tab, then a click on "Inserir". A box that keeps the focus in its field (a
// refused figure, a product already counted) stops the line there, to be
// mended, as it stops the clerk.
void typeLine(CountTypingWindow &w, int codprod, const QString &qt, int codfunc, bool qtPasted = false)
{
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::mouseClick(w.edtCodProd, Qt::LeftButton);
    const std::pair<QLineEdit *, QString> boxes[] = {
        {w.edtCodProd, QString::number(codprod)}, {w.edtQtde, qt}, {w.edtCodFunc, QString::number(codfunc)}};
    for (const auto &[box, text] : boxes) {
        if (QApplication::focusWidget() != box)
            return;
        if (qtPasted && box == w.edtQtde)
            paste(box, text);
        else
            type(box, text);
        pressTab(&w);
    }
    QTest::mouseClick(w.btnInserir, Qt::LeftButton);
}

QString rows()
{
    auto q = tests::scalar(QStringLiteral(
        "select group_concat(concat_ws(':', codprod, tipo, qt, ifnull(numinvent, '-')) order by codprod, codextrato "
        "separator ' ') from extratoitens"));
    return q.toString();
}

} // namespace

class TestInventario : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        tests::TestCase::init();
        seed();
    }
    void cleanup()
    {
        clear();
        tests::TestCase::cleanup();
    }

    void contagemDigitadaEAplicada();
    void quantidadeContada_data();
    void quantidadeContada();
    void digitacaoPeloTeclado();
    void estoqueQueMudouDepoisDaDigitacao();
    void linhaDigitadaComCommitRecusado_data();
    void linhaDigitadaComCommitRecusado();
    void contagemAplicadaUmaSoVez();
    void linhaRecontadaEmOutraEstacaoFica();
    void linhaDigitadaEnquantoOutraEstacaoAplica();
    void diferencasPorFiltro_data();
    void diferencasPorFiltro();
    void conferenciaMudaSoOEstoqueFiscal();
    void dataDaConferenciaDigitada_data();
    void dataDaConferenciaDigitada();
    void diferencasNoPapel();
    void digitacaoNoPapel();
    void digitacaoComDescricaoCheia();
    void diferencasComTextosCheios();
    void diferencasNaLarguraCheia();
    void folhasDeContagem();
    void saidaSemEsc();
};

// The whole road of a count: opened, typed (a duplicate refused, a product
// not for resale not found), applied with the uncounted zeroed.
void TestInventario::contagemDigitadaEAplicada()
{
    setStock(1, 10, 3);
    setStock(2, 10);
    setStock(3, 4);
    setStock(4, -2);
    setStock(5, 3); // not for resale: not typed, zeroed all the same
    {
        TfrmGeraInventario w;
        tests::dialogs().answer(Button::Ok);
        w.btnNovo->click();
        QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Inventário gerado com sucesso!!!"_s});
        QCOMPARE(gridRows(w.DBGrid1), QStringList{u"1|16/03/2026|JOAO|N||"_s});
    }
    TfrmDigitacaoInventario w;
    QCOMPARE(w.lblInventario->text(), u"Não há inventário selecionado"_s);
    w.DBGrid1DblClick();
    QCOMPARE(w.PageControl1->currentIndex(), 1);
    QCOMPARE(w.lblInventario->text(), u"O inventário selecionado é 1 de 16/03/2026"_s);

    typeLine(w, 1, u"8"_s, 7);
    typeLine(w, 2, u"10"_s, 8);
    QVERIFY(!w.qryInventario->Active()); // another count takes reopening the window
    tests::dialogs().answer(Button::Ok);
    typeLine(w, 1, u"5"_s, 7);
    const auto refused = tests::dialogs().take();
    QCOMPARE(refused.first().text, u"Já existe este item digitado no inventário"_s);
    QCOMPARE(w.qryItens->FieldByName(u"codprod"_s).AsInteger(), 1);
    tests::dialogs().answer(Button::No);
    QTest::mouseClick(w.edtCodProd, Qt::LeftButton);
    type(w.edtCodProd, u"5"_s);
    pressTab(&w);
    const auto notFound = tests::dialogs().take();
    QCOMPARE(notFound.first().text, u"Não foi encontrado esse produto. Deseja procurá-lo em uma lista?"_s);
    QCOMPARE(notFound.first().buttons, Button::Yes | Button::No);
    QVERIFY(!w.btnInserir->isEnabled());
    QCOMPARE(w.lblQtdeItens->text(), u"2"_s);
    QCOMPARE(gridRows(w.DBGrid2),
             (QStringList{u"1|ANEL PRATA|1|8|7|MARIA CONTADORA"_s, u"2|BRINCO OURO|1|10|8|PEDRO"_s}));

    TfrmAtualizaInventario a;
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    a.AtualizaInventario1->trigger();
    const auto asked = tests::dialogs().take();
    QCOMPARE(asked.at(1).text, u"Deseja zerar todos os itens que não foram contados?"_s);
    QCOMPARE(asked.at(1).defaultButton, Button::No);
    QCOMPARE(asked.at(2).text, u"Contagem atualizada com sucesso!!!"_s);
    QCOMPARE(asked.at(2).title, u"Informação"_s);
    QVERIFY(a.qryInventario->IsEmpty());

    // Counted 8 of 10: one 'SI' of -2; counted as it stood: no row; the
    // uncounted zeroed ('EI' for a negative stock); the fiscal stock untouched.
    QCOMPARE(rows(), u"1:SI:-2:1 3:SI:-4:1 4:EI:2:1 5:SI:-3:1"_s);
    for (int codprod : {1, 2, 3, 4, 5})
        QCOMPARE(physical(codprod), codprod == 2 ? 10.0 : codprod == 1 ? 8.0 : 0.0);
    QCOMPARE(fiscal(1), 3.0);
    QCOMPARE(tests::scalar(u"select count(*) from itensinventario where codinvent = 1"_s).toInt(), 5);
    QCOMPARE(tests::scalar(u"select concat_ws('|', atualizado, dtatualiza, usuarioatualiza) from cadinventario"_s)
                 .toString(),
             u"S|2026-03-16|JOAO"_s);
}

// What a clerk may type as a counted quantity: 0 is a real count; what no
// shelf can hold is refused in words and nothing is written.
void TestInventario::quantidadeContada_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("refusal"); // "" when the line is written
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("pasted"); // the keys take no letter: a clerk brings it from elsewhere
    QTest::newRow("zero") << u"0"_s << QString() << u"0"_s << false;
    QTest::newRow("fracao") << u"2,5"_s << QString() << u"2.5"_s << false;
    QTest::newRow("negativa") << u"-5"_s << u"'-5' não é um valor válido: o valor não pode ser negativo."_s
                              << QString() << false;
    QTest::newRow("enorme") << u"1e300"_s << u"'1e300' não é um valor numérico válido"_s << QString() << true;
    QTest::newRow("casas_demais")
        << u"1,23456789"_s
        << u"'1,23456789' não é um valor válido: informe o valor com até três casas decimais."_s << QString()
        << false;
}

void TestInventario::quantidadeContada()
{
    QFETCH(QString, typed);
    QFETCH(QString, refusal);
    QFETCH(QString, stored);
    QFETCH(bool, pasted);
    tests::exec(u"insert into cadinventario (codinvent, dtinvent, codusur, usuario, atualizado) "
                u"values (1, '2026-03-16', 7, 'JOAO', 'N')"_s);
    TfrmDigitacaoInventario w;
    w.DBGrid1DblClick();
    if (!refusal.isEmpty())
        tests::dialogs().answer(Button::Ok);
    typeLine(w, 1, typed, 7, pasted);
    QCOMPARE(tests::dialogs().takeTexts(), refusal.isEmpty() ? QStringList() : QStringList{refusal});
    QCOMPARE(tests::scalar(u"select ifnull(group_concat(qt), '') from itensinventario"_s).toString(), stored);
    // A refused quantity stays in its field to be mended; nothing else is
    // offered until it reads.
    if (!refusal.isEmpty())
        QCOMPARE(w.edtQtde->text(), typed);
}

// The clerk at the keyboard: Enter goes box to box and on to "Inserir", which
// Enter presses; the boxes keep what was typed, the product's selected to be
// typed over, and "Inserir" waits for a box to be left again.
void TestInventario::digitacaoPeloTeclado()
{
    tests::exec(u"insert into cadinventario (codinvent, dtinvent, codusur, usuario, atualizado) "
                u"values (1, '2026-03-16', 1, 'JOAO', 'N')"_s);
    TfrmDigitacaoInventario w;
    w.show();
    QApplication::setActiveWindow(&w);
    w.DBGrid1DblClick();
    const auto enter = [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); };
    w.edtCodProd->setFocus();
    type(w.edtCodProd, u"1"_s);
    enter();
    QCOMPARE(QApplication::focusWidget(), w.edtQtde);
    type(w.edtQtde, u"8"_s);
    enter();
    QCOMPARE(QApplication::focusWidget(), w.edtCodFunc);
    type(w.edtCodFunc, u"7"_s);
    enter();
    QCOMPARE(QApplication::focusWidget(), w.btnInserir);
    enter();
    QCOMPARE(gridRows(w.DBGrid2), QStringList{u"1|ANEL PRATA|1|8|7|MARIA CONTADORA"_s});
    QCOMPARE(QApplication::focusWidget(), w.edtCodProd);
    QCOMPARE((QStringList{w.edtCodProd->text(), w.edtQtde->text(), w.edtCodFunc->text(), w.lblProduto->text()}),
             (QStringList{u"1"_s, u"8"_s, u"7"_s, u"ANEL PRATA"_s}));
    QCOMPARE(w.edtCodProd->selectedText(), u"1"_s);
    QVERIFY(!w.btnInserir->isEnabled());

    type(w.edtCodProd, u"2"_s);
    enter();
    // The point stays a point and reads as the decimal mark where it cannot
    // group thousands, as on every value box: not a count ten times too large.
    type(w.edtQtde, u"10.5"_s);
    QCOMPARE(w.edtQtde->text(), u"10,5"_s);
    enter();
    enter();
    QCOMPARE(QApplication::focusWidget(), w.btnInserir);
    enter();
    QCOMPARE(gridRows(w.DBGrid2),
             (QStringList{u"1|ANEL PRATA|1|8|7|MARIA CONTADORA"_s, u"2|BRINCO OURO|1|10,5|7|MARIA CONTADORA"_s}));
    QCOMPARE(tests::scalar(u"select qt from itensinventario where codprod = 2"_s).toDouble(), 10.5);
}

// The server refuses the commit of a typed line, as a cluster refuses one
// that another node's transaction beat: the line is written again by the
// insertion run again, once, in either count's typing window.
void TestInventario::linhaDigitadaComCommitRecusado_data()
{
    QTest::addColumn<bool>("physical");
    QTest::newRow("inventario") << true;
    QTest::newRow("conferencia") << false;
}

void TestInventario::linhaDigitadaComCommitRecusado()
{
    QFETCH(bool, physical);
    const inventory::Family &family = physical ? inventory::physicalCounts() : inventory::fiscalCounts();
    const qint64 count = inventory::openCount(family, QDate(2026, 3, 16));
    std::unique_ptr<CountTypingWindow> w;
    if (physical) {
        auto typing = std::make_unique<TfrmDigitacaoInventario>();
        typing->DBGrid1DblClick();
        w = std::move(typing);
    } else {
        auto typing = std::make_unique<TfrmDigInventario>();
        typing->prepare(ChosenCount{count});
        w = std::move(typing);
    }
    {
        const tests::RefusedCommits refused(1);
        typeLine(*w, 1, u"8"_s, 7);
        QCOMPARE(refused.refused(), 1);
    }
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QCOMPARE(gridRows(w->DBGrid2), QStringList{u"1|ANEL PRATA|1|8|7|MARIA CONTADORA"_s});
    QCOMPARE(tests::scalar(u"select group_concat(concat_ws(':', codprod, qt + 0)) from "_s + family.items
                               + u" where codinvent = ?"_s,
                           {count})
                 .toString(),
             u"1:8"_s);
}

// The stock moved between the typing and the application: the count sets the
// stock all the same and its row holds what it really changed, so the log
// still adds up to the stock.
void TestInventario::estoqueQueMudouDepoisDaDigitacao()
{
    setStock(1, 10);
    const qint64 count = inventory::openCount(inventory::physicalCounts(), QDate(2026, 3, 16));
    QCOMPARE(inventory::addLine(inventory::physicalCounts(), count, 1, 8, 7), inventory::Line::Inserted);
    stock::Movement received;
    received.codprod = 1;
    received.qt = stock::Quantity(5);
    received.tipo = stock::Received;
    QVERIFY(stock::move(received));
    QCOMPARE(inventory::applyPhysical(count, false), inventory::Applied::Applied);
    QCOMPARE(physical(1), 8.0);
    QCOMPARE(physical(1), 10 + logged(1));
    QCOMPARE(tests::scalar(u"select qt from extratoitens where tipo = 'SI'"_s).toDouble(), -7.0);
}

void TestInventario::contagemAplicadaUmaSoVez()
{
    setStock(1, 10);
    const auto &family = inventory::physicalCounts();
    const qint64 count = inventory::openCount(family, QDate(2026, 3, 16));
    QCOMPARE(inventory::addLine(family, count, 1, 12, 7), inventory::Line::Inserted);
    QCOMPARE(inventory::applyPhysical(count, false), inventory::Applied::Applied);
    QCOMPARE(inventory::applyPhysical(count, false), inventory::Applied::AlreadyApplied);
    QCOMPARE(inventory::addLine(family, count, 2, 1, 7), inventory::Line::CountApplied);
    QVERIFY(!inventory::deleteLine(family, count, 1));
    QCOMPARE(physical(1), 12.0);
    QCOMPARE(rows(), u"1:EI:2:1"_s);
}

// A line counted again at another workstation while the list showed the
// first count is not taken off: the clerk reads what changed, the list shows
// the line as it now is, and from there it is taken off.
void TestInventario::linhaRecontadaEmOutraEstacaoFica()
{
    tests::physicalStockTo({1}, stock::Quantity(10), 12);
    const auto &family = inventory::physicalCounts();
    const qint64 count = inventory::openCount(family, QDate(2026, 3, 16));
    QCOMPARE(inventory::addLine(family, count, 1, 8, 7), inventory::Line::Inserted);
    TfrmDigitacaoInventario w;
    w.DBGrid1DblClick();
    QCOMPARE(w.qryItens->RecordCount(), 1);
    {
        tests::SecondDesk other;
        other.connection().open();
        other.connection().execute(u"update itensinventario set qt = 9 where codprod = 1"_s, {});
    }
    const QString product = tests::scalar(u"select descricao from cadprod where codprod = 1"_s).toString().trimmed();
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.ExcluirItem1->trigger();
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{u"Deseja realmente excluir esse item?"_s,
                          u"A quantidade contada de %1 mudou em outra estação (8,00 na tela, 9,00 agora); "
                          "nada foi gravado."_s.arg(product)}));
    QCOMPARE(tests::scalar(u"select qt from itensinventario where codprod = 1"_s).toDouble(), 9.0);
    QCOMPARE(w.qryItens->FieldByName(u"qt"_s).AsFloat(), 9.0);

    tests::dialogs().answer(Button::Yes);
    w.ExcluirItem1->trigger();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Deseja realmente excluir esse item?"_s});
    QCOMPARE(tests::scalar(u"select count(*) from itensinventario"_s).toInt(), 0);
}

// Another workstation applies the count while a clerk types a line into it:
// the line waits for the application to end and is refused, so the count
// holds only the lines the stock was set by.
void TestInventario::linhaDigitadaEnquantoOutraEstacaoAplica()
{
    setStock(1, 10);
    setStock(2, 10);
    const auto &family = inventory::physicalCounts();
    const qint64 count = inventory::openCount(family, QDate(2026, 3, 16));
    QCOMPARE(inventory::addLine(family, count, 1, 8, 7), inventory::Line::Inserted);
    TfrmDigitacaoInventario w;
    w.DBGrid1DblClick();
    QCOMPARE(w.PageControl1->currentIndex(), 1);

    tests::OtherWorkstation other([count](platform::Connection &connection, tests::OtherWorkstation &self) {
        platform::Transaction applying(&connection);
        if (inventory::applyPhysical(count, false, &connection) != inventory::Applied::Applied)
            throw std::runtime_error("the count was not applied");
        self.reached();
        tests::waitForLockWait(connection);
        applying.commit();
    });
    other.waitUntilReached();
    tests::dialogs().answer(Button::Ok);
    typeLine(w, 2, u"3"_s, 8);
    QCOMPARE(other.finish(), QString());
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{u"Este inventário já está atualizado. Não é possível prosseguir a operação"_s});
    QCOMPARE(tests::scalar(u"select group_concat(codprod) from itensinventario"_s).toString(), u"1"_s);
    QCOMPARE(physical(1), 8.0);
    QCOMPARE(physical(2), 10.0);
    QCOMPARE(rows(), u"1:SI:-2:1"_s);
}

void TestInventario::diferencasPorFiltro_data()
{
    QTest::addColumn<int>("filter");
    QTest::addColumn<QStringList>("products");
    QTest::addColumn<QString>("total");
    QTest::newRow("todos") << 0 << QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s} << u"-4,00"_s;
    QTest::newRow("negativos") << 1 << QStringList{u"1"_s, u"3"_s} << u"-24,00"_s;
    QTest::newRow("positivos") << 2 << QStringList{u"2"_s} << u"20,00"_s;
    QTest::newRow("sem_diferenca") << 3 << QStringList{u"4"_s} << u"0,00"_s;
}

// Cost 4 and 10 at typing: product 1 counted 8 of 10 (-8,00), product 2 counted
// 12 of 10 (+20,00), product 3 counted 0 of 8 (cost 2: -16,00), product 4
// counted 5 of 5: no difference, so neither negative nor positive.
void TestInventario::diferencasPorFiltro()
{
    QFETCH(int, filter);
    QFETCH(QStringList, products);
    QFETCH(QString, total);
    setStock(1, 10);
    setStock(2, 10);
    setStock(3, 8);
    setStock(4, 5);
    const auto &family = inventory::physicalCounts();
    const qint64 count = inventory::openCount(family, QDate(2026, 3, 16));
    inventory::addLine(family, count, 1, 8, 7);
    inventory::addLine(family, count, 2, 12, 8);
    inventory::addLine(family, count, 3, 0, 7);
    inventory::addLine(family, count, 4, 5, 7);
    tests::exec(u"update cadprod set pcusto = 99"_s); // the report keeps the cost typed with the line

    TfrmRelacaoContagemInventario w;
    w.DBGrid1DblClick();
    QCOMPARE(w.PageControl1->currentIndex(), 1);
    w.rgMostrar->setItemIndex(filter);
    w.rgMostrarClick();
    QStringList listed;
    for (const QString &row : gridRows(w.DBGrid2))
        listed << row.section(u'|', 0, 0);
    std::sort(listed.begin(), listed.end());
    QCOMPARE(listed, products);
    QCOMPARE(w.lblTotal->text(), total);
}

void TestInventario::conferenciaMudaSoOEstoqueFiscal()
{
    setStock(1, 10, 3);
    setStock(2, 4, 4);
    TfrmListaConfEstoque list;
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answerInput(u"31/12/2025"_s);
    tests::dialogs().answer(Button::Ok);
    list.btnNovo->click();
    QCOMPARE(tests::dialogs().takeTexts().last(), u"Inventário gerado com sucesso!!!"_s);
    const qint64 count = list.qryInventario->FieldByName(u"codinvent"_s).AsInteger();
    QCOMPARE(tests::scalar(u"select dtinvent from inventario"_s).toDate(), QDate(2025, 12, 31));

    {
        TfrmDigInventario w;
        w.prepare(ChosenCount{count});
        QCOMPARE(w.lblInventario->text(), u"O inventário selecionado é %1 de 31/12/2025"_s.arg(count));
        typeLine(w, 1, u"7"_s, 7);
        typeLine(w, 2, QString(), 7); // an empty quantity counts one
        QCOMPARE(w.lblQtdeItens->text(), u"2"_s);
    }
    // A count with lines is not deleted.
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    list.ExcluirInventario1->trigger();
    QCOMPARE(tests::dialogs().takeTexts().last(), u"Há itens digitados para este inventário"_s);

    {
        TfrmRelacaoDigInventario r;
        r.prepare(ChosenCount{count});
        QCOMPARE(gridRows(r.DBGrid2).size(), 2);
        QCOMPARE(r.lblTotal->text(), u"-42,00"_s); // (7-10)*4 + (1-4)*10
    }

    TfrmAtualizaContagem a;
    tests::dialogs().answer(Button::Ok);
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Yes);
    a.AtualizaInventario1->trigger();
    QCOMPARE(tests::dialogs().takeTexts().first(), u"Lembre-se de fazer antes de atualizar um BACKUP do banco de dados."_s);
    QCOMPARE(fiscal(1), 7.0);
    QCOMPARE(fiscal(2), 1.0);
    QCOMPARE(physical(1), 10.0);
    QCOMPARE(tests::scalar(u"select count(*) from extratoitens"_s).toInt(), 0);
    QCOMPARE(tests::scalar(u"select atualizado from inventario"_s).toString(), u"S"_s);

    // An open count without lines goes.
    const qint64 empty = inventory::openCount(inventory::fiscalCounts(), QDate(2026, 3, 1));
    QCOMPARE(inventory::deleteCount(inventory::fiscalCounts(), empty), inventory::Deleted::Deleted);
}

// The count's date is read as every typed date is: the short forms the
// date fields take are taken here too; what is no date is refused, nothing
// written.
void TestInventario::dataDaConferenciaDigitada_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored"); // empty: refused
    QTest::newRow("inteira") << u"31/12/2025"_s << u"2025-12-31"_s;
    QTest::newRow("dia e mes de um digito") << u"1/2/2026"_s << u"2026-02-01"_s;
    QTest::newRow("ano de dois digitos") << u"01/02/26"_s << u"2026-02-01"_s;
    QTest::newRow("sem o ano") << u"01/02"_s << u"2026-02-01"_s;
    QTest::newRow("dia que nao existe") << u"31/02/2026"_s << QString();
    QTest::newRow("letras") << u"ontem"_s << QString();
}

void TestInventario::dataDaConferenciaDigitada()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    TfrmListaConfEstoque list;
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answerInput(typed);
    tests::dialogs().answer(Button::Ok);
    list.btnNovo->click();
    const QStringList told = tests::dialogs().takeTexts();
    QCOMPARE(told.last(), stored.isEmpty() ? u"'%1' não é uma data válida."_s.arg(typed)
                                           : u"Inventário gerado com sucesso!!!"_s);
    QCOMPARE(tests::scalar(u"select ifnull(group_concat(dtinvent), '') from inventario"_s).toString(), stored);
}

void TestInventario::diferencasNoPapel()
{
    setStock(1, 10);
    setStock(2, 10);
    const auto &family = inventory::physicalCounts();
    const qint64 count = inventory::openCount(family, QDate(2026, 3, 16));
    inventory::addLine(family, count, 1, 8, 7);
    inventory::addLine(family, count, 2, 12.5, 8);
    TfrmRelacaoContagemInventario w;
    w.DBGrid1DblClick();
    platform::PrintProfile profile;
    profile.title = w.windowTitle();
    platform::PrintJob job(profile);
    w.print(job);
    QCOMPARE(tests::paperText(job), QString::fromUtf8(R"(== página 1 de 1 ==
01  22..74          33  Relacao de Contagem do inventario: No 1 de 16/03/2026
02  42..54          33  Filtro: TODOS
02  87..100         32  Pagina: 1 de 1
03  72+4..96       128  Impresso em: 16/03/2026 10:30:00 por JOAO
04  1..4+2          64  Codigo
04  10..16          64  Referencia
04  20..25+3        64  Descricao
04  56+1..60        64  Estoque
04  65+4..70        64  Contagem
04  77..82+3        64  Diferenca
04  87..95+1        64  Vl. Diferenca
05  1..96           32  ------------------------------------------------------------------------------------------------
06  1..0+7          64  1
06  10..11+1        64  AN1
06  20..26          64  ANEL PRATA
06  59+6..60        64  10
06  70+3..70        64  8
06  79+6..80        64  -2
06  92+8..95+3      64  -8,00
07  1..0+7          64  2
07  10..11+1        64  BR2
07  20..26+7        64  BRINCO OURO
07  59+6..60        64  10
07  68+2..70        64  12,5
07  78+9..80        64  2,5
07  92+8..95+3      64  25,00
09  1..6            33  Resumo
10  1..10           32  Qt. Itens:
10  30..31          33  02
11  1..14           32  Vl. Diferenca:
11  34..38          33  17,00
)"));
}

// The typing report of a stock-conference count as its window prints it:
// each line's difference is the count less the stock at typing, valued at
// the cost stored with the line.
void TestInventario::digitacaoNoPapel()
{
    setStock(1, 10, 3);
    setStock(2, 4, 4);
    const auto &family = inventory::fiscalCounts();
    const qint64 count = inventory::openCount(family, QDate(2025, 12, 31));
    inventory::addLine(family, count, 1, 7, 7);
    inventory::addLine(family, count, 2, 6, 7);
    TfrmRelacaoDigInventario w;
    w.prepare(ChosenCount{count});
    QCOMPARE(tests::previewedPaper([&] { w.btnImprimir->click(); }), QString::fromUtf8(R"(== página 1 de 1 ==
01  29+5..66+5      33  Relacao de Digitacao do Inventario - 1
02  40+5..55+5      33  Data: 31/12/2025
04  1..6+3          64  Cod. Prod
04  10..15+3        64  Descricao
04  50..52+5        64  Custo
04  60..63+9        64  Estoque
04  70..71+8        64  Qtde
04  80..85+3        64  Diferenca
04  90..97+4        64  Vl.Diferenca
05  1..0+7          64  1
05  10..16          64  ANEL PRATA
05  53+5..55+3      64  4,00
05  59+6..60        64  10
05  70+3..70        64  7
05  79+6..80        64  -3
05  92+1..95+3      64  -12,00
06  1..0+7          64  2
06  10..16+7        64  BRINCO OURO
06  52+8..55+3      64  10,00
06  60+3..60        64  4
06  70+3..70        64  6
06  80+3..80        64  2
06  92+8..95+3      64  20,00
08  1..95           32  -----------------------------------------------------------------------------------------------
09  1..11+2         64  Total Diferenca:
09  33+5..35+3      65  8,00
)"));
}

// A description of its column's full 100 letters stops before the cost: the line's figures stay readable beside it.
void TestInventario::digitacaoComDescricaoCheia()
{
    tests::exec(u"update cadprod set descricao = rpad('ANEL PRATA ', 100, 'X') where codprod = 1"_s);
    setStock(1, 10, 3);
    const auto &family = inventory::fiscalCounts();
    const qint64 count = inventory::openCount(family, QDate(2025, 12, 31));
    inventory::addLine(family, count, 1, 7, 7);
    TfrmRelacaoDigInventario w;
    w.prepare(ChosenCount{count});
    const QString paper = tests::previewedPaper([&] { w.btnImprimir->click(); });
    QVERIFY2(paper.contains(QRegularExpression(u"\\n05  10\\.\\.\\S+ +64  ANEL PRATA X{1,46}\\n"_s)), qPrintable(paper));
    for (const QString &figure : {u"  64  4,00\n"_s, u"  64  10\n"_s, u"  64  7\n"_s, u"  64  -3\n"_s, u"  64  -12,00\n"_s})
        QVERIFY2(paper.contains(figure), qPrintable(figure + paper));
}

// A product's reference and description of their columns' full width and
// counts of six figures keep apart on paper: every figure readable.
void TestInventario::diferencasComTextosCheios()
{
    tests::exec(u"update cadprod set referencia = rpad('REF-', 20, '8'), "
                "descricao = rpad('ANEL SOLITARIO OURO 18K COM ZIRCONIA CRAVACAO GARRA ', 100, 'X') where codprod = 1"_s);
    setStock(1, 123456.5);
    const auto &family = inventory::physicalCounts();
    const qint64 count = inventory::openCount(family, QDate(2026, 3, 16));
    inventory::addLine(family, count, 1, 98765.432, 7);
    TfrmRelacaoContagemInventario w;
    w.DBGrid1DblClick();
    platform::PrintJob job(platform::PrintProfile{.title = w.windowTitle()});
    w.print(job);
    QStringList line6;
    const QList<tests::PaperPage> pages = tests::paperPages(job);
    for (const tests::PaperText &text : pages.at(0).texts) // the reader fails on a text over another
        if (text.line == 6)
            line6 << text.text;
    QCOMPARE(line6.mid(1, 5), (QStringList{u"REF-888888888"_s, u"ANEL SOLITARIO OURO 18K COM ZIRCONIA CRAVACAO G"_s,
                                           u"123456,5"_s, u"98765,432"_s, u"-24691,068"_s}));
}

// Every product's text at its column's full width and counts of six
// figures: the differences printed from the window keep apart on paper.
void TestInventario::diferencasNaLarguraCheia()
{
    tests::fillToFullWidth({u"cadprod"_s}, {u"foto"_s});
    tests::physicalStockTo({1}, stock::Quantity::parse(u"123456.5"_s, u'.'), 12);
    tests::physicalStockTo({2}, stock::Quantity(10), 12);
    const auto &family = inventory::physicalCounts();
    const qint64 count = inventory::openCount(family, QDate(2026, 3, 16));
    inventory::addLine(family, count, 1, 98765.432, 7);
    inventory::addLine(family, count, 2, 12.5, 8);
    TfrmRelacaoContagemInventario w;
    w.DBGrid1DblClick();
    QVERIFY(tests::previewCarries([&] { w.btnImprimir->click(); }, u"WWW"_s));
}

// The counting sheets of a department: with stock only and in line by
// default, section by section; the printed sheet leaves the count blank.
void TestInventario::folhasDeContagem()
{
    tests::truncate({u"caddepartamento"_s, u"cadsecao"_s});
    tests::exec(u"insert into caddepartamento (coddepto, departamento) values (1, 'JOIAS'), (2, 'ACESSORIOS')"_s);
    tests::exec(u"insert into cadsecao (codsecao, secao, coddepto) values (10, 'BRINCOS', 1), (11, 'ANEIS', 1), "
                "(12, 'CAIXAS', 2)"_s);
    tests::exec(u"update cadprod set codsecao = case codprod when 1 then 11 when 2 then 10 when 3 then 11 else 12 end"_s);
    tests::exec(u"update cadprod set foradelinha = case codprod when 3 then 'S' else 'N' end"_s);
    setStock(1, 5);
    setStock(3, 2);
    setStock(4, 9);

    TfrmRelInventario w;
    QCOMPARE(w.cbDepartamento->currentText(), u"ACESSORIOS"_s);
    w.cbDepartamento->setCurrentIndex(1);
    w.search();
    QCOMPARE(gridRows(w.DBGrid1), QStringList{u"1|ANEL PRATA|5|ANEIS"_s});
    w.rgEstoque->setItemIndex(1);
    w.rgForaLinha->setItemIndex(0);
    Q_EMIT w.rgForaLinha->itemClicked(0);
    QCOMPARE(gridRows(w.DBGrid1),
             (QStringList{u"1|ANEL PRATA|5|ANEIS"_s, u"3|CORRENTE|2|ANEIS"_s, u"2|BRINCO OURO|0|BRINCOS"_s}));
    QCOMPARE(w.qrySecoes->RecordCount(), 2);

    platform::GraphicReport rv = w.report();
    platform::QueryRows rows(*w.qryProdutos);
    rv.rows = &rows;
    const QStringList texts = rv.layout().allTexts();
    QVERIFY(texts.contains(u"Relação de Inventário"_s));
    QVERIFY(texts.contains(u"Qtde."_s));
    QVERIFY(texts.contains(u"CORRENTE"_s));
    QVERIFY(texts.join(u'|').contains(u"ANEIS"_s));
    QVERIFY(!texts.contains(u"5"_s)); // the stock itself is not printed
}

// The count windows whose button reads "Sair" close through it, not on Esc.
void TestInventario::saidaSemEsc()
{
    TfrmGeraInventario gera;
    TfrmAtualizaInventario atualiza;
    TfrmListaConfEstoque lista;
    TfrmAtualizaContagem contagem;
    for (TfrmModelo *w : std::initializer_list<TfrmModelo *>{&gera, &atualiza, &lista, &contagem}) {
        auto *sair = w->findChild<QPushButton *>(u"btnSair"_s);
        QVERIFY2(sair, qPrintable(w->objectName()));
        QCOMPARE(sair->text(), u"Sair"_s);
        w->show();
        QTest::keyClick(w, Qt::Key_Escape);
        QVERIFY2(w->isVisible(), qPrintable(w->objectName()));
        sair->click();
        QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
    }
}

TARVELO_TEST_MAIN(TestInventario)
#include "tst_inventario.moc"
