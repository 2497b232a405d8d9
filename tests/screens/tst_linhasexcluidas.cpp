// A line of a document deleted from its grid, or a row deleted from a list
// or a register, is deleted only as the window showed it. Desk A opens the
// document through its window, the grid on a line; desk B, on a connection
// of its own, changes that line's quantity or value; A deletes it, answering
// "Sim": nothing is written, A is told what changed with both figures, B's
// line stays, and A's grid shows it as it now is. B's change may also be
// held open, uncommitted, when A clicks: A's delete waits for it and then
// sees it. Alone, A's delete goes. One case for each window that deletes
// rows with statements of its own (a dataset's own Delete is walked for
// every window by tst_editedrows).

#include "tests/finance/chequefixture.h"
#include "tests/stock/productionfixture.h"
#include "tests/stock/receiptfixture.h"
#include "tests/support/clerkwalk.h"
#include "tests/support/testsupport.h"
#include "tests/support/widgets.h"

#include "app/handoffs.h"
#include "app/logincontext.h"
#include "finance/cheques/tfrmcadastrochequeproprio.h"
#include "finance/cheques/tfrmcustodia.h"
#include "finance/financing/tfrmlancamentoavulsocontasreceber.h"
#include "finance/financing/tfrmrecibo.h"
#include "finance/maintenance/tfrmmanutencaotitulos.h"
#include "finance/payables/tfrmcadastrocontasapagar.h"
#include "finance/payables/payablehandoffs.h"
#include "finance/payables/tfrmchequepagamento.h"
#include "fiscal/invoices/tfrmdigitacaoblocoseried.h"
#include "fiscal/invoices/tfrmdigitacaonfnegociar.h"
#include "fiscal/invoices/tfrmgeradornfservico.h"
#include "fiscal/typing/tfrmdigitacaonf.h"
#include "fiscal/typing/typingsearches.h"
#include "platform/data/query.h"
#include "platform/radiogroup.h"
#include "registers/customers/tfrmcadreparticao.h"
#include "registers/products/tfrmcadastroprodutos.h"
#include "sales/entry/tfrmparcelaspedido.h"
#include "sales/orders/tfrmconsultaos.h"
#include "sales/returns/tfrmdevolucaomercgarantia.h"
#include "sales/returns/tfrmtrocamercadoria.h"
#include "stock/production/tfrmfichaproducao.h"
#include "stock/production/tfrmmotagemprodutos.h"
#include "stock/receipt/tfrmentmercadoria.h"
#include "stock/receipt/tfrmentradamercadorias.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using platform::Button;

namespace {

using Window = std::unique_ptr<QWidget>;

// One window's line deletion.
struct LineDelete
{
    // Runs after init() has seeded the tables, and hands over ownership of the window. The cases
    // fill this struct by position, so a field added or moved here shifts the values of the cases
    // below.
    std::function<Window()> open;            // desk A's document, its grid on the line
    // Has to touch exactly one row: the test counts the rows affected, and zero or two fails the
    // run before desk A's delete is judged.
    QString change;                          // desk B's change of that line
    // Starts the delete and no more. The "Sim" to its question is queued by the test beforehand,
    // because the question comes up inside this call.
    std::function<void(QWidget *)> remove;   // desk A's delete, before its question
    // Compared with the whole text of a recorded dialog, not searched for within it, so item
    // numbers, decimals and punctuation have to match to the character.
    QString told;                            // what desk A is told
    // A scalar query: with desk A alone it must find no row, which reads as empty text; after a
    // refusal it must give keptValue.
    QString kept;                            // a query: the line's changed figure, empty once deleted
    // Used twice: as text against the result of kept, and turned into a number against the grid's
    // figure. It is therefore written as the database gives it, "95" and not "95,00".
    QString keptValue;                       // as desk B left it
    // The grid's dataset, the line's key there and the figure B changed.
    const char *grid;
    // The column shownNow() locates by. It need not be the table's key: devolucao_em_garantia
    // finds its line by Referencia, montagem_de_produto by chave.
    QString key;
    QVariant keyValue;
    // A column of the grid's dataset, which is read as a number; it has to be the figure that
    // change alters, or the closing comparison would hold the wrong value against keptValue.
    QString column;
};

// Desk B: none, its change committed before A clicks, or still open then.
enum Desk { Alone, ChangedBefore, HeldOpen };

// Windows are built without a parent, so the returned pointer is their one owner and closes the
// window's life at the end of the test.
template <class W> std::unique_ptr<W> shown()
{
    auto w = std::make_unique<W>(nullptr);
    w->show();
    // Focus can rest in a field only while its window is active, and the cases work by typing into
    // fields and leaving them.
    QApplication::setActiveWindow(w.get());
    return w;
}

// Turns a window's action into a remove step. W is deduced from the member pointer, and the cast
// to it is unchecked: the action has to belong to the form that the same case's open builds.
template <class W> std::function<void(QWidget *)> triggering(QAction *W::*action)
{
    return [action](QWidget *w) { (static_cast<W *>(w)->*action)->trigger(); };
}

// For fields whose exit does work, such as looking up a code. Cases that use type() instead call
// the form's exit handler themselves where they need it.
void leave(QLineEdit *field, const QString &text)
{
    clerkwalk::typeAndLeave(field, text);
}

// Order 800, out of the statistics, one line 40 of 2 x 10,00, taken over
// by the typed invoice of customer 10.
std::unique_ptr<TfrmDigitacaoNF> typedInvoiceOnOrder800()
{
    // The invoice is for customer 10 although order 800 belongs to customer 11 in the seed.
    auto w = shown<TfrmDigitacaoNF>();
    w->prepare(InvoiceCustomer{10});
    // Registered before the action is triggered, because the order search opens modally inside
    // trigger() and is answered from this handler.
    tests::dialogs().onModal(u"TfrmProcPedido"_s, [](QDialog *d) {
        static_cast<TfrmProcPedido *>(d)->pick();
        return 1;
    });
    w->ImportarPedido1->trigger();
    // Drops what the taking over had to say, so that a caller reading the dialogs later sees only
    // what came of its own steps.
    tests::dialogs().take();
    return w;
}

// Builds the whole table anew at each call. The steps are stored, not run, so asking for the names
// alone opens no window and seeds nothing. The key of a case is also the first part of its row's
// name in the test output.
QMap<QString, LineDelete> lineDeletes()
{
    QMap<QString, LineDelete> cases;
    // Desk B takes the quantity from 2 to 5 and the net value from 20 to 50, which keeps the
    // line's unit price of 10. The refusal has to name the quantity.
    cases[u"nota_digitada"_s] = {
        [] { return Window(typedInvoiceOnOrder800()); },
        u"update pedidoitens set qt = 5, vlliq = 50 where coditem = 40"_s,
        triggering(&TfrmDigitacaoNF::ExcluirItem1),
        u"A quantidade do item 40 do pedido 800 mudou em outra estação (2,00 na tela, 5,00 agora); "
        u"nada foi gravado."_s,
        // A line of the order taken over is taken off by the typing (marked
        // until the invoice is built), not deleted.
        u"select qt from pedidoitens i where coditem = 40 "
        u"and not exists (select 1 from pedidotomado t where t.coditem = i.coditem)"_s, u"5"_s,
        "qryItens", u"coditem"_s, 40, u"qt"_s};
    // The typing cancelled over an order taken over takes off the lines
    // typed here: the one typed here changed elsewhere meanwhile stops it.
    cases[u"nota_digitada_cancelada"_s] = {
        [] {
            auto w = typedInvoiceOnOrder800();
            leave(w->edtCodProd, u"2"_s);
            w->btnInserir->click();
            return Window(std::move(w));
        },
        u"update pedidoitens set punit = 41, vlliq = 41 where coditem = 41"_s,
        [](QWidget *w) { static_cast<TfrmDigitacaoNF *>(w)->btnCancelar->click(); },
        u"O preço do item 41 do pedido 800 mudou em outra estação (35,50 na tela, 41,00 agora); "
        u"nada foi gravado."_s,
        u"select punit from pedidoitens where coditem = 41"_s, u"41"_s,
        "qryItens", u"coditem"_s, 41, u"punit"_s};
    cases[u"nota_a_negociar"_s] = {
        [] {
            auto w = shown<TfrmDigitacaoNFNegociar>();
            w->btnNovo->click();
            leave(w->edtCodProd, u"1"_s);
            leave(w->edtQtde, u"2"_s);
            leave(w->edtValor, u"60,00"_s);
            w->btnInserir->click();
            return Window(std::move(w));
        },
        u"update pedidoitens set qt = 3, vlliq = 180 where coditem = 41"_s,
        triggering(&TfrmDigitacaoNFNegociar::ExcluirItem1),
        u"A quantidade do item 41 do pedido 801 mudou em outra estação (2,00 na tela, 3,00 agora); "
        u"nada foi gravado."_s,
        u"select qt from pedidoitens where coditem = 41"_s, u"3"_s,
        "qryItens", u"coditem"_s, 41, u"qt"_s};
    // The invoice line is numsaidas 1 because init() empties nfsaidasitens. Three at 5,00 are
    // typed; desk B sets both quantity columns to 4 and the total to 20. The refusal names the
    // product by its description, ANEL for code 1.
    cases[u"serie_d"_s] = {
        [] {
            auto w = shown<TfrmDigitacaoBlocoSerieD>();
            w->btnNovo->click();
            leave(w->edtCodCli, u"10"_s);
            leave(w->edtNumNF, u"12"_s);
            leave(w->edtCodProd, u"1"_s);
            leave(w->edtQtde, u"3"_s);
            leave(w->edtPrVenda, u"5,00"_s);
            leave(w->edtAliqICMS, u"0"_s);
            w->btnInserir->click();
            return Window(std::move(w));
        },
        u"update nfsaidasitens set qtsaida = 4, qtsaiger = 4, vltotalnf = 20 where numsaidas = 1"_s,
        triggering(&TfrmDigitacaoBlocoSerieD::ExcluirItem1),
        u"A quantidade de ANEL mudou em outra estação (3,00 na tela, 4,00 agora); nada foi gravado."_s,
        u"select qtsaida from nfsaidasitens where numsaidas = 1"_s, u"4"_s,
        "qryItens", u"numsaidas"_s, 1, u"qtsaida"_s};
    // Service 5 is the seeded product MAO DE OBRA at 80,00, a price the case does not type. Desk B
    // moves it to 95 with a total of 190 for the two hours, so here the refusal speaks of the unit
    // price and not the quantity.
    cases[u"nota_de_servico"_s] = {
        [] {
            auto w = shown<TfrmGeradorNFServico>();
            w->btnNovo->click();
            leave(w->edtCodCli, u"10"_s);
            leave(w->edtNumNota, u"77"_s);
            leave(w->edtCodServico, u"5"_s);
            leave(w->edtQuantidade, u"2"_s);
            w->btnInserir->click();
            return Window(std::move(w));
        },
        u"update nfsaidasitens set prvenda = 95, vltotalnf = 190 where numsaidas = 1"_s,
        triggering(&TfrmGeradorNFServico::ExcluirItem1),
        u"O valor unitário de MAO DE OBRA mudou em outra estação (80,00 na tela, 95,00 agora); "
        u"nada foi gravado."_s,
        u"select prvenda from nfsaidasitens where numsaidas = 1"_s, u"95"_s,
        "qryItens", u"numsaidas"_s, 1, u"prvenda"_s};
    // The batch is filled with cheque title 10 of init(), worth 100. Desk B changes the batch's
    // line in custodiaitens and not the title in contasreceber, so the refusal must come from
    // comparing the batch's line.
    cases[u"custodia"_s] = {
        [] {
            auto w = shown<TfrmCustodia>();
            chequefixture::fillBatch(*w, u"341"_s, {10});
            return Window(std::move(w));
        },
        u"update custodiaitens set Valor = 150 where CodItem = 1"_s,
        triggering(&TfrmCustodia::ExcluirItem1),
        u"O valor do cheque 000010 mudou em outra estação (100,00 na tela, 150,00 agora); nada foi gravado."_s,
        u"select Valor from custodiaitens where CodItem = 1"_s, u"150"_s,
        "qryItens", u"CodItem"_s, 1, u"Valor"_s};
    // Pays title 1, worth 300, in part with customer cheque 101, worth 200. Inserting the cheque
    // writes the pagtitulo row that desk B then lowers to 180.
    cases[u"pagamento_com_cheques"_s] = {
        [] {
            auto w = shown<TfrmChequePagamento>();
            ChequePaymentOfTitle payment;
            payment.title = {.coddebito = 1, .codfornec = 3, .fornecedor = u"ACME LTDA"_s,
                             .dtvencimento = QDate(2026, 3, 20), .valor = platform::Money(300),
                             .vlpago = platform::Money(300)};
            // These callbacks lead back to the window that asked for the payment, which is not
            // open here. They are given empty bodies because calling an unset std::function
            // throws.
            payment.enableSave = [](bool) {};
            payment.pressSave = [](ProcessedChequePayment) {};
            w->prepare(payment);
            leave(w->edtLancamento, u"101"_s);
            w->btnInserir->click();
            return Window(std::move(w));
        },
        u"update pagtitulo set valor = 180 where codrec = 101"_s,
        triggering(&TfrmChequePagamento::Excluir1),
        u"O valor do cheque 000101 mudou em outra estação (200,00 na tela, 180,00 agora); nada foi gravado."_s,
        u"select valor from pagtitulo where codrec = 101"_s, u"180"_s,
        "qryLinhas", u"codrec"_s, 101, u"valor"_s};
    // Order 500 sold five rings; two are handed back. The line in trocaitens carries CodItem 1,
    // the same key as the sold line in pedidoitens.
    cases[u"troca_de_mercadoria"_s] = {
        [] {
            auto w = shown<TfrmTrocaMercadoria>();
            w->btnNovo->click();
            leave(w->edtNumPed, u"500"_s);
            w->qryItens->setRecNo(1);
            // Queued before the action, since the quantity is asked for inside trigger().
            tests::dialogs().answerInput(u"2"_s);
            w->Devolver->trigger();
            return Window(std::move(w));
        },
        u"update trocaitens set Qtde = 3 where CodItem = 1"_s,
        triggering(&TfrmTrocaMercadoria::ExcluirItem),
        u"A quantidade devolvida de ANEL mudou em outra estação (2,00 na tela, 3,00 agora); nada foi gravado."_s,
        u"select Qtde from trocaitens where CodItem = 1"_s, u"3"_s,
        "qryDevolvidos", u"coditem"_s, 1, u"qtde"_s};
    // Here CodItem is 11 although init() empties trocaitens: it matches the key of the sold line
    // of order 600. The grid's line is found by its Referencia, which is enough because a single
    // ring line is returned.
    cases[u"devolucao_em_garantia"_s] = {
        [] {
            auto w = shown<TfrmDevolucaoMercGarantia>();
            w->btnInserir->click();
            leave(w->edtCodCli, u"30"_s);
            leave(w->edtCod, u"AN0001"_s);
            // The sale has to be the current row before the choice below, which acts on the row
            // the list stands on.
            w->qryVendas->Locate(u"numped"_s, 600);
            w->DBGrid1Choose();
            type(w->Edit1, u"1"_s);
            w->Button1->click();
            return Window(std::move(w));
        },
        u"update trocaitens set Qtde = 2 where CodItem = 11"_s,
        triggering(&TfrmDevolucaoMercGarantia::ExcluirItem),
        u"A quantidade devolvida de ANEL mudou em outra estação (1,00 na tela, 2,00 agora); nada foi gravado."_s,
        u"select Qtde from trocaitens where CodItem = 11"_s, u"2"_s,
        "qryItensTroca", u"Referencia"_s, u"AN0001"_s, u"Qtde"_s};
    // Titles listed for maintenance, the payables register and the
    // receivables typed by hand.
    cases[u"manutencao_receber"_s] = {
        [] {
            // This window lists receivables and payables side by side, with a delete action for
            // each list. ExcluirLancamento1 goes with qryReceber, so that is the list put on title
            // 101.
            auto w = shown<TfrmManutencaoTitulos>();
            w->qryReceber->Locate(u"codrec"_s, 101);
            return Window(std::move(w));
        },
        u"update contasreceber set vlliq = 250 where codrec = 101"_s,
        triggering(&TfrmManutencaoTitulos::ExcluirLancamento1),
        u"O valor do título 101 mudou em outra estação (200,00 na tela, 250,00 agora); nada foi gravado."_s,
        u"select vlliq from contasreceber where codrec = 101"_s, u"250"_s,
        "qryReceber", u"codrec"_s, 101, u"vlliq"_s};
    cases[u"manutencao_pagar"_s] = {
        [] {
            // The same window by its other list: ExcluirLancamento2 goes with qryPagar, and the
            // row deleted is in contaspagar. Title 1 is the 300,00 one of init().
            auto w = shown<TfrmManutencaoTitulos>();
            w->qryPagar->Locate(u"coddebito"_s, 1);
            return Window(std::move(w));
        },
        u"update contaspagar set valor = 350 where coddebito = 1"_s,
        triggering(&TfrmManutencaoTitulos::ExcluirLancamento2),
        u"O valor do título 1 mudou em outra estação (300,00 na tela, 350,00 agora); nada foi gravado."_s,
        u"select valor from contaspagar where coddebito = 1"_s, u"350"_s,
        "qryPagar", u"coddebito"_s, 1, u"valor"_s};
    cases[u"contas_a_pagar"_s] = {
        [] {
            // Reaches the title as a clerk does: the list's tab, the row, Return to open it, then
            // "Alterar". The delete is thus pressed on a record open for change, and the figure
            // compared is that of tblContasPagar and not of the list.
            auto w = shown<TfrmCadastroContasAPagar>();
            w->PageControl1->setCurrentWidget(w->tsListagem);
            w->list()->Locate(u"coddebito"_s, 1);
            QTest::keyClick(w->DBGrid1, Qt::Key_Return);
            w->btnAlterar->click();
            return Window(std::move(w));
        },
        u"update contaspagar set valor = 350 where coddebito = 1"_s,
        [](QWidget *w) { static_cast<TfrmCadastroContasAPagar *>(w)->btnExcluir->click(); },
        u"O valor do título 1 mudou em outra estação (300,00 na tela, 350,00 agora); nada foi gravado."_s,
        u"select valor from contaspagar where coddebito = 1"_s, u"350"_s,
        "tblContasPagar", u"coddebito"_s, 1, u"valor"_s};
    cases[u"lancamento_avulso"_s] = {
        [] {
            // The seed has no title typed by hand (avulso 'S'), so the case adds 102, a code
            // beside the seeded 10 and 101. It goes in before the window is built, so that the
            // list already finds it.
            tests::exec(u"insert into contasreceber (codrec, numped, codcli, vlliq, dtfaturamento, dtvencimento, "
                        u"avulso, historico) values (102, 0, 10, 100, '2026-03-01', '2026-04-01', 'S', "
                        u"'ALUGUEL')"_s);
            auto w = shown<TfrmLancamentoAvulsoContasReceber>();
            w->PageControl1->setCurrentWidget(w->tsListagem);
            w->qryLista->Locate(u"codrec"_s, 102);
            QTest::keyClick(w->DBGrid1, Qt::Key_Return);
            w->btnAlterar->click();
            return Window(std::move(w));
        },
        u"update contasreceber set vlliq = 130 where codrec = 102"_s,
        [](QWidget *w) { static_cast<TfrmLancamentoAvulsoContasReceber *>(w)->btnExcluir->click(); },
        u"O valor do título 102 mudou em outra estação (100,00 na tela, 130,00 agora); nada foi gravado."_s,
        u"select vlliq from contasreceber where codrec = 102"_s, u"130"_s,
        "qryLista", u"codrec"_s, 102, u"vlliq"_s};
    // A receipt's line, an order's payment part.
    cases[u"recibo"_s] = {
        [] {
            // init() does not empty these two tables, so the case does it: change and kept name
            // the line as coditem 1. Two at 50,00 are typed, and desk B's three come to 150.
            tests::truncate({u"recibo"_s, u"reciboitens"_s});
            auto w = shown<TfrmRecibo>();
            w->btnNovo->click();
            type(w->edtServico, u"SERVICO"_s);
            leave(w->EdtQuantidade, u"2"_s);
            leave(w->EdtPreco, u"50,00"_s);
            w->btnInserir->click();
            return Window(std::move(w));
        },
        u"update reciboitens set qt = 3, total = 150 where coditem = 1"_s,
        triggering(&TfrmRecibo::ExcluirItem1),
        u"A quantidade do item SERVICO mudou em outra estação (2,00 na tela, 3,00 agora); nada foi gravado."_s,
        u"select qt from reciboitens where coditem = 1"_s, u"3"_s,
        "qryItens", u"coditem"_s, 1, u"qt"_s};
    cases[u"parcelas_do_pedido"_s] = {
        [] {
            // Leaves order 500 with a single payment part, codforma 1, of 120. The total of 300
            // handed to prepare() is not the order's own 50, and nothing in this case depends on
            // the two agreeing.
            tests::truncate({u"cadformapag"_s});
            tests::exec(u"insert into cadformapag (codforma, numped, parcela, forma, codmoeda, dtvencimento, "
                        u"valor, tipo) values (1, 500, 1, 'DINHEIRO', 1, '2026-04-15', 120, 1)"_s);
            auto w = shown<TfrmParcelasPedido>();
            w->prepare({500, 20, u"ANA"_s, platform::Money(300)});
            return Window(std::move(w));
        },
        u"update cadformapag set valor = 150 where codforma = 1"_s,
        triggering(&TfrmParcelasPedido::Excluir1),
        u"O valor da parcela de DINHEIRO mudou em outra estação (120,00 na tela, 150,00 agora); "
        u"nada foi gravado."_s,
        u"select valor from cadformapag where codforma = 1"_s, u"150"_s,
        "qryParcelas", u"codforma"_s, 1, u"valor"_s};
    // Goods receipts: the line, and every line of a product in the older
    // form.
    cases[u"entrada_de_mercadoria"_s] = {
        [] {
            // The fixture brings its own product 1: the refusal speaks of ANEL PRATA, where the
            // seed in init() has plain ANEL. It has to run before the window is opened and the
            // header typed.
            receiptfixture::seed();
            auto w = shown<TfrmEntMercadoria>();
            receiptfixture::typeHeader(*w);
            type(w->edtCodProd, u"1"_s);
            // The exit handler is called directly after type(), so the product is taken up before
            // the quantity and price are entered.
            w->edtCodProdExit();
            type(w->edtQt, u"2"_s);
            type(w->edtPrUnit, u"100"_s);
            w->btnAdicionaItem->click();
            return Window(std::move(w));
        },
        u"update nfentradasitens set qtent = 3 where codent = 1"_s,
        triggering(&TfrmEntMercadoria::Excluiritemdanotafiscal1),
        u"A quantidade de ANEL PRATA mudou em outra estação (2,00 na tela, 3,00 agora); nada foi gravado."_s,
        u"select qtent from nfentradasitens where codent = 1"_s, u"3"_s,
        "qryItens", u"codent"_s, 1, u"qtent"_s};
    cases[u"entrada_de_mercadorias_por_produto"_s] = {
        [] {
            // This form's delete takes off both lines of the product, so a change to one of them
            // has to stop the whole delete. Desk B changes the second, codent 2.
            receiptfixture::seed();
            auto w = shown<TfrmEntradaMercadorias>();
            w->btnNovo->click();
            type(w->edtCodFornec, u"12"_s);
            w->edtCodFornecExit();
            type(w->edtNumNota, u"900"_s);
            w->edtNumNotaExit();
            // The type is set and its click handler run by hand once the supplier and number are
            // in, and before the lines are added.
            w->rgTipo->setItemIndex(2);
            w->rgTipoClick();
            for (const QString &qt : {u"2"_s, u"1"_s}) {
                w->edtCodProd->setText(u"1"_s);
                w->edtCodProdExit();
                w->edtQt->setText(qt);
                w->edtPrUnit->setText(u"10"_s);
                w->btnAdicionaItemClick();
            }
            w->qryItens->First();
            return Window(std::move(w));
        },
        u"update nfentradasitens set qtent = 5 where codent = 2"_s,
        triggering(&TfrmEntradaMercadorias::Excluiritemdanotafiscal1),
        u"A quantidade de ANEL PRATA mudou em outra estação (1,00 na tela, 5,00 agora); nada foi gravado."_s,
        u"select qtent from nfentradasitens where codent = 2"_s, u"5"_s,
        "qryItens", u"codent"_s, 2, u"qtent"_s};
    // A product's bill of materials.
    cases[u"montagem_de_produto"_s] = {
        [] {
            productionfixture::seed(u"N"_s, u"S"_s);
            auto w = shown<TfrmMotagemProdutos>();
            type(w->Edit2, u"ME"_s);
            w->DBGrid1DblClick();
            w->qryMontagem->Locate(u"chave"_s, 1);
            return Window(std::move(w));
        },
        u"update cadmaterial set qt = 2 where codmaterial = 1"_s,
        [](QWidget *w) { static_cast<TfrmMotagemProdutos *>(w)->ExcluirItem1Click(); },
        u"A quantidade de TAMPO mudou em outra estação (1,00 na tela, 2,00 agora); nada foi gravado."_s,
        u"select qt from cadmaterial where codmaterial = 1"_s, u"2"_s,
        "qryMontagem", u"chave"_s, 1, u"qt"_s};
    cases[u"ficha_de_producao"_s] = {
        [] {
            // Product 10 of this fixture is MESA. Two are entered on a new sheet, and the line
            // written is producaoitens 1, the one desk B raises to 3.
            productionfixture::seed(u"N"_s, u"S"_s);
            auto w = shown<TfrmFichaProducao>();
            w->btnNovo->click();
            w->edtCodProd->setText(u"10"_s);
            w->edtCodProdExit();
            w->edtQt->setText(u"2"_s);
            w->btnInserir->click();
            return Window(std::move(w));
        },
        u"update producaoitens set qt = 3 where coditem = 1"_s,
        triggering(&TfrmFichaProducao::ExcluirItem1),
        u"A quantidade de MESA mudou em outra estação (2,00 na tela, 3,00 agora); nada foi gravado."_s,
        u"select qt from producaoitens where coditem = 1"_s, u"3"_s,
        "qryItens", u"coditem"_s, 1, u"qt"_s};
    // Registers: an own cheque's leaf, a production stage; and the
    // production of a service order's line.
    cases[u"folha_de_cheque_proprio"_s] = {
        [] {
            tests::truncate({u"cadchequeproprio"_s});
            // Written to work whether or not the bank is already there: an existing 341 is renamed
            // and a missing one added, where a plain insert would fail on a duplicate key.
            tests::exec(u"insert into bancos (codbanco, banco) values (341, 'ITAU') on duplicate key update banco = values(banco)"_s);
            // A leaf with a value of zero, so the case also shows that a figure going from 0,00 to
            // 50,00 counts as a change and is not passed over as unfilled.
            tests::exec(u"insert into cadchequeproprio (CodCheque, CodBanco, NumCheque, Valor) "
                        u"values (1, 341, 400, 0)"_s);
            auto w = shown<TfrmCadastroChequeProprio>();
            w->list()->Locate(u"CodCheque"_s, 1);
            QTest::keyClick(w->DBGrid1, Qt::Key_Return);
            w->btnAlterar->click();
            return Window(std::move(w));
        },
        u"update cadchequeproprio set Valor = 50 where CodCheque = 1"_s,
        [](QWidget *w) { static_cast<TfrmCadastroChequeProprio *>(w)->btnExcluir->click(); },
        u"O valor do cheque 400 mudou em outra estação (0,00 na tela, 50,00 agora); nada foi gravado."_s,
        u"select Valor from cadchequeproprio where CodCheque = 1"_s, u"50"_s,
        "qryLista", u"CodCheque"_s, 1, u"Valor"_s};
    // The refusal here has another form: a general sentence that the record was changed, then the
    // column's own name and plain whole numbers (0 and 3, without decimals). A changed wording of
    // that general message shows up in this case.
    cases[u"reparticao"_s] = {
        [] {
            // Rows are cleared first so that stage 7 is the one row in the list and its code
            // cannot clash with an existing one.
            tests::exec(u"delete from cadreparticao"_s);
            tests::exec(u"insert into cadreparticao (codreparticao, reparticao, codfunc, Reincidencia) "
                        u"values (7, 'ENTREGUE', 0, 'N')"_s);
            auto w = shown<TfrmCadReparticao>();
            w->qryGrid->Locate(u"codreparticao"_s, 7);
            QTest::keyClick(w->DBGrid1, Qt::Key_Return);
            w->btnAlterar->click();
            return Window(std::move(w));
        },
        u"update cadreparticao set codfunc = 3 where codreparticao = 7"_s,
        [](QWidget *w) { static_cast<TfrmCadReparticao *>(w)->btnExcluir->click(); },
        u"O registro foi alterado por outro usuário; nada foi gravado. Outra estação mudou: O campo codfunc (0 na "
        "tela, 3 agora)."_s,
        u"select codfunc from cadreparticao where codreparticao = 7"_s, u"3"_s,
        "qryGrid", u"codreparticao"_s, 7, u"codfunc"_s};
    const auto serviceOrder = [] {
        tests::truncate({u"situacao"_s});
        tests::exec(u"insert into situacao (codSituacao, numped, codcli, codItem, reparticao, status, "
                    u"DataHoraInicio, pesoEntrada) values (1, 800, 11, 40, 'BANHO', 'INICIADO', "
                    u"'2026-03-14 08:00:00', 2.5)"_s);
        auto w = shown<TfrmConsultaOS>();
        w->prepare(ChosenOrder{800, 11});
        w->qryLista->Locate(u"coditem"_s, 40);
        return Window(std::move(w));
    };
    // ApagarItem1 erases the production of the whole line. With one stage seeded it comes to the
    // same row as the next case; what it does when there are more is tried in
    // erasedProductionKeepsAStageBegunElsewhere().
    cases[u"producao_do_item_da_os"_s] = {
        serviceOrder,
        u"update situacao set pesoEntrada = 3 where codSituacao = 1"_s,
        triggering(&TfrmConsultaOS::ApagarItem1),
        u"O peso de entrada da etapa BANHO mudou em outra estação (2,50 na tela, 3,00 agora); "
        u"nada foi gravado."_s,
        u"select pesoEntrada from situacao where codSituacao = 1"_s, u"3"_s,
        "qrySituacao", u"codSituacao"_s, 1, u"pesoEntrada"_s};
    // Excluir1 deletes the one stage chosen in the grid. Same seed, same change and same refusal
    // as above, but by the window's other action.
    cases[u"etapa_da_os"_s] = {
        serviceOrder,
        u"update situacao set pesoEntrada = 3 where codSituacao = 1"_s,
        triggering(&TfrmConsultaOS::Excluir1),
        u"O peso de entrada da etapa BANHO mudou em outra estação (2,50 na tela, 3,00 agora); "
        u"nada foi gravado."_s,
        u"select pesoEntrada from situacao where codSituacao = 1"_s, u"3"_s,
        "qrySituacao", u"codSituacao"_s, 1, u"pesoEntrada"_s};
    cases[u"produto"_s] = {
        [] {
            // Product 5 is used because none of the order lines seeded in init() refer to it;
            // products 1 and 2 take part in the other cases.
            auto w = shown<TfrmCadastroProdutos>();
            type(w->edtRef, u"MO0001"_s);
            QTest::keyClick(w->edtRef, Qt::Key_Return);
            w->qryProd->Locate(u"Referencia"_s, u"MO0001"_s);
            // The grid's own signal is emitted in place of a mouse double click, which would need
            // the row's position on screen. It opens the row Locate() has just chosen.
            Q_EMIT w->DBGrid1->rowDoubleClicked();
            w->btnAlterarProduto->click();
            return Window(std::move(w));
        },
        u"update cadprod set punit = 95 where codprod = 5"_s,
        [](QWidget *w) { static_cast<TfrmCadastroProdutos *>(w)->btnExcluirProduto->click(); },
        u"O preço de venda de MAO DE OBRA mudou em outra estação (80,00 na tela, 95,00 agora); "
        u"nada foi gravado."_s,
        u"select punit from cadprod where codprod = 5"_s, u"95"_s,
        "tblCadProd", u"codprod"_s, 5, u"punit"_s};
    return cases;
}

// The figure of the line as desk A's grid shows it now.
QString shownNow(QWidget *w, const LineDelete &c)
{
    // Datasets are found by object name among the window's children, at whatever depth. A misspelt
    // grid in a case therefore reads as a line that is not there.
    auto *q = w->findChild<platform::Query *>(QString::fromLatin1(c.grid));
    // Locate() moves the dataset's cursor, so asking for the figure also leaves the grid on the
    // line. The test asks before the delete, which means the delete starts from the row that the
    // case names.
    if (!q || !q->Active() || !q->Locate(c.key, c.keyValue))
        return u"(fora da grade)"_s;
    // Goes through a number so that grid and database text can be compared: 5,00 becomes "5" and
    // 2,50 becomes "2.5".
    return QString::number(q->FieldByName(c.column).AsFloat());
}

} // namespace

// Qt Test runs init() before and cleanup() after each data row, so the three desks of a case start
// from the same rows and the same keys, whatever the run before them wrote.
class TestLinhasExcluidas : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void cleanupTestCase();
    void deletedOnlyAsShown_data();
    void deletedOnlyAsShown();
    void cancelKeepsALineAddedElsewhere();
    void erasedProductionKeepsAStageBegunElsewhere();
};

void TestLinhasExcluidas::init()
{
    tests::TestCase::init();
    // Comes before the truncates and inserts below, which then settle the tables this test relies
    // on. Moved after them, it could write over rows that the cases name by key.
    chequefixture::seed();
    // The cases name the rows the windows will create by literal keys, such as numsaidas 1, so
    // these tables have to start out empty.
    tests::truncate({u"nfsaidas"_s, u"nfsaidasitens"_s, u"CadComplementoItens"_s, u"pedido"_s, u"pedidoitens"_s,
                     u"pedidotomado"_s,
                     u"cadprod"_s, u"extratoitens"_s, u"contaspagar"_s, u"cadfornec"_s, u"pagtitulo"_s,
                     u"pagtitulocred"_s, u"cadcontagerencial"_s, u"troca"_s, u"trocaitens"_s, u"credcli"_s});
    // With only company 1 left, the update that follows, which has no where clause, touches a
    // single row.
    tests::exec(u"delete from cadparametos where codempresa <> 1"_s);
    tests::exec(u"update cadparametos set numnota = 1500, SeloFiscal = 700, serienf = '1', CodCliConsumidor = 1, "
                u"cfop_venda_dentro_estado = '5102', cfop_venda_fora_estado = '6102', pericms_interno = 17, "
                u"pericms_externo = 12, VendaCeara = 'S', EspecieNF = 'VOLUMES', ObsFixaNF = 'CONFERIDA', "
                u"IncluiEstoque = 'N', ControlaEstoque = 'S', CriticaDadosNFe = 'N', codLayoutServico = null, "
                u"codcli_empresa = 5, CFOPNotaNegociarDentro = 5917, CFOPNotaNegociarFora = 6917, "
                u"CFOPNFConsolidada = 5929, BaixaCHPagFornec = 'N', contadescontosconcedidos = null, fotos = ''"_s);
    tests::exec(u"update cadempresa set uf = 'SP', regrecolhimento = '1', CRT = 3"_s);
    // Customer 5 is the company itself, as codcli_empresa says above; 10 receives the typed
    // invoices; 11, 20 and 30 are the owners of orders 800, 500 and 600.
    tests::exec(u"insert into cadcliente (codcli, cliente, fantasia, uf, cpf, HabilitadoNF, endereco, numero, "
                u"bairro, cep, cidade, codmunicipio) values "
                u"(5, 'NOSSA EMPRESA LTDA', '', 'SP', '', 'S', 'RUA Z', '1', 'CENTRO', '01000-000', 'SAO PAULO', "
                u"'3550308'), "
                u"(10, 'JOSE DAS COUVES LTDA', 'COUVES', 'SP', '', 'S', 'RUA DAS FLORES', '10', 'CENTRO', "
                u"'01000-000', 'SAO PAULO', '3550308'), "
                u"(11, 'MARIA RIO', '', 'RJ', '', 'S', 'RUA B', '2', 'CENTRO', '20000-000', 'RIO', '3304557'), "
                u"(20, 'ANA LIMA', '', 'SP', '', 'S', 'RUA A', '10', 'CENTRO', '13480-000', 'LIMEIRA', '3526902'), "
                u"(30, 'CARLOS NUNES', '', 'SP', '', 'S', 'RUA C', '3', 'CENTRO', '01000-000', 'SAO PAULO', "
                u"'3550308')"_s);
    // Products 1 and 2 have a prconcorrente unlike their punit (10 against 12, 35.5 against 40),
    // so the price on a typed line tells which of the two a window took.
    tests::exec(u"insert into cadprod (codprod, referencia, descricao, und, punit, prconcorrente, pcusto, custocont, "
                u"percomis, percdebpiscofins, percofins, cst, peso, quota, qtestoque, Calcados, ProducPropria, "
                u"revenda, materiaprima, TipoFracionamento, codgenero, NomenclaturaMercosul) values "
                u"(1, 'AN0001', 'ANEL', 'UN', 12, 10, 4, 4.5, 5, 1.65, 7.6, '00', 0.5, 100, 80, 'N', 'N', 'S', "
                u"'N', 'INTEIRO', '01', '73181500'), "
                u"(2, 'CX0001', 'CAIXA', 'CX', 40, 35.5, 15, 20, 0, 0, 2, '20', 2, 10, 10, 'N', 'S', 'S', 'N', "
                u"'INTEIRO', '01', '48191000'), "
                u"(5, 'MO0001', 'MAO DE OBRA', 'HR', 80, 80, 0, 0, 0, 0, 0, '00', 0, 0, 0, 'N', 'N', 'N', 'N', "
                u"'INTEIRO', '01', '')"_s);
    // The order the typed invoice takes over; the billed order of ANA whose
    // rings are exchanged; the sale of a ring to CARLOS returned under warranty.
    tests::exec(u"insert into pedido (numped, codcli, cliente, dtpedido, dtfatura, Estatistica, vlliquido) values "
                u"(800, 11, 'MARIA RIO', '2026-03-10', null, 'N', 20), "
                u"(500, 20, 'ANA', '2026-03-01', '2026-03-01', 'S', 50), "
                u"(600, 30, 'CARLOS', '2026-03-01', '2026-03-01', 'S', 30)"_s);
    // The highest key here, 40, decides the next one: several cases expect their own typed line to
    // be 41. A seeded line with a higher key would shift them all. The order numbers work alike,
    // 800 being followed by 801.
    tests::exec(u"insert into pedidoitens (coditem, numped, numitem, codcli, codprod, qt, punit, vldesc, vlliq, "
                u"ptabela) values (40, 800, 1, 11, 1, 2, 10, 0, 20, 10), (1, 500, 1, 20, 1, 5, 10, 0, 50, 10), "
                u"(11, 600, 1, 30, 1, 3, 10, 0, 30, 10)"_s);
    // A cheque title to put on a batch, a supplier's title and a cheque to pay it with.
    tests::exec(u"insert into contasreceber (codrec, numped, codcli, moeda, moedaorig, vlliq, parcela, dtvencimento, "
                u"dtfaturamento, acertado, historico, numcheque, numbanco, codcor, StatusCH, Custodiado, "
                u"TransfFornec) values (10, 0, 1, 2, '2', 100, '1', '2026-04-10', '2026-03-10', 'S', 'CHEQUE', "
                u"'000010', '341', 1, 'CP', 'N', 'N')"_s);
    tests::exec(u"insert into cadfornec (codfornec, fornecedor, fantasia) values (3, 'ACME LTDA', 'ACME')"_s);
    tests::exec(u"insert into cadcontagerencial (codconta, descricao) values (4, 'ALUGUEL')"_s);
    // Title 1 serves three cases: the cheque payment, the payables side of maintenance and the
    // payables register. Its value of 300 appears in their refusals and in the payment's title.
    tests::exec(u"insert into contaspagar (coddebito, codfornec, codconta, dtlancamento, dtvencimento, valor, "
                u"vljuros, vldesconto, historico, tipo) values (1, 3, 4, '2026-01-10', '2026-03-20', 300, 0, 0, "
                u"'NOTA 1', 'A')"_s);
    // Cheque 101, worth 200, is both the cheque that pays the supplier's title and the receivable
    // deleted in maintenance. Its number, 000101, is what the payment case types without the
    // zeros.
    tests::exec(u"insert into contasreceber (codrec, codcli, vlliq, dtvencimento, numcheque, numbanco, moeda, "
                u"moedaorig, StatusCH, Custodiado, TransfFornec) values "
                u"(101, 1, 200, '2026-04-01', '000101', '001', 2, '2', 'CP', 'N', 'N')"_s);
    // The login is global state that outlives a test. It is set again for each run and cleared
    // once, in cleanupTestCase().
    CurrentUserCode = u"7"_s;
    CurrentLogin = u"MARIA"_s;
}

void TestLinhasExcluidas::cleanup()
{
    // A run that stops between the two setLenient() calls would otherwise pass its leniency on to
    // the next one, where an unexpected dialog would go unnoticed.
    tests::dialogs().setLenient(false);
    tests::TestCase::cleanup();
}

void TestLinhasExcluidas::cleanupTestCase()
{
    ClearLoginContext();
}

void TestLinhasExcluidas::deletedOnlyAsShown_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("desk");
    // keys() returns a list of its own, so the loop does not depend on the temporary map it came
    // from. A case added to lineDeletes() gets its three rows here without further work, as in
    // "recibo/sozinha", "recibo/mudada_antes" and "recibo/mudanca_aberta".
    for (const QString &name : lineDeletes().keys()) {
        QTest::newRow(qPrintable(name + u"/sozinha"_s)) << name << int(Alone);
        QTest::newRow(qPrintable(name + u"/mudada_antes"_s)) << name << int(ChangedBefore);
        QTest::newRow(qPrintable(name + u"/mudanca_aberta"_s)) << name << int(HeldOpen);
    }
}

void TestLinhasExcluidas::deletedOnlyAsShown()
{
    QFETCH(QString, name);
    QFETCH(int, desk);
    const LineDelete c = lineDeletes().value(name);
    // Opening a document may raise notices that are not the matter here. Leniency covers them and
    // is taken back at once.
    tests::dialogs().setLenient(true);
    const Window w = c.open();
    tests::dialogs().setLenient(false);
    // A failed check inside a helper returns from that helper alone. Without this line the test
    // would go on with a half-made document.
    QVERIFY(!QTest::currentTestFailed());
    tests::dialogs().take();
    // Needed above all for the run with desk A alone: if the line had never been written, kept
    // would find nothing afterwards and the delete would seem to have worked.
    QVERIFY2(shownNow(w.get(), c) != u"(fora da grade)"_s, "a linha não está na grade");

    // Declared out here because the other desk has to outlive the block that starts it: it is
    // still at work while desk A deletes, and is finished after that.
    std::unique_ptr<tests::OtherWorkstation> other;
    if (desk == ChangedBefore) {
        tests::SecondDesk second;
        // The second desk goes out of scope at the end of this block, before the tables are read
        // below. The count is compared inside a lambda, so a mismatch marks the test as failed
        // without stopping it on the spot.
        second.act([&] { QCOMPARE(second.connection().execute(c.change, {}).numRowsAffected(), 1); });
    }
    // Read after desk B's committed change, so that a later difference can only be desk A's
    // writing. In the run with the change held open it is not compared, since desk B's commit
    // would show up in it.
    const QString before = clerkwalk::tables(tests::TestDatabase::connection());
    if (desk == HeldOpen) {
        // B's change is still open when A clicks: A's delete waits for it
        // and must then see it.
        other = std::make_unique<tests::OtherWorkstation>(
            tests::heldUntilWaitedFor([change = c.change](platform::Connection &connection) {
                // Ends the other desk's work with an error when there was no such line to change.
                // The test judges how that desk fared by finish(), which has to come back empty.
                if (connection.execute(change, {}).numRowsAffected() != 1)
                    throw std::runtime_error("a outra estação não mudou a linha");
            }));
        // Desk A may click only once desk B holds the line. Earlier, the delete could win, and
        // desk B would find no row to change.
        other->waitUntilReached();
    }
    tests::dialogs().setLenient(true);
    // The one queued "Sim" is meant for the delete's question. The refusal and whatever else
    // follows it fall to the lenient answers.
    tests::dialogs().answer(Button::Yes);
    c.remove(w.get());
    tests::dialogs().setLenient(false);
    if (other)
        QCOMPARE(other->finish(), QString());
    const QStringList told = tests::dialogs().takeTexts();

    if (desk == Alone) {
        // Read together with the next check: no refusal was told, and the line is gone. Either
        // alone would let through a delete that was refused in silence or warned for no reason.
        QVERIFY2(!told.contains(c.told), qPrintable(told.join(u" / "_s)));
        QCOMPARE(tests::scalar(c.kept).toString(), QString());
        return;
    }
    QVERIFY2(told.contains(c.told), qPrintable(told.join(u" / "_s)));
    QCOMPARE(tests::scalar(c.kept).toString(), c.keptValue);
    if (desk == ChangedBefore) {
        // Compares the full contents of the tables, so a delete that was refused but had already
        // written somewhere else, a total or a stock figure for instance, fails here.
        const QString written = clerkwalk::changed(before, clerkwalk::tables(tests::TestDatabase::connection()));
        QVERIFY2(written.isEmpty(), qPrintable(u"gravou: "_s + written));
    }
    // The grid has to have been read again after the refusal. Had it kept the old rows,
    // nota_digitada would still show 2 here where 5 is expected.
    QCOMPARE(shownNow(w.get(), c), QString::number(c.keptValue.toDouble()));
}

// The typing cancelled over an order taken over takes off only the lines the
// grid showed: a line another desk added to the order meanwhile is that
// desk's, and stays with the order's own.
void TestLinhasExcluidas::cancelKeepsALineAddedElsewhere()
{
    const auto w = typedInvoiceOnOrder800();
    leave(w->edtCodProd, u"2"_s);
    w->btnInserir->click();
    QCOMPARE(gridRows(w->grdItens).size(), 2);
    tests::SecondDesk second;
    second.act([&] {
        // Key 60 lies well apart from 40 and 41, so the list of keys read at the end tells whose
        // lines are left.
        second.connection().execute(u"insert into pedidoitens (coditem, numped, numitem, codcli, codprod, qt, "
                                    u"punit, vlliq) values (60, 800, 3, 11, 1, 1, 12, 12)"_s,
                                    {});
    });
    // A single answer and no leniency: cancelling is expected to ask once.
    tests::dialogs().answer(Button::Yes);
    w->btnCancelar->click();
    tests::dialogs().take();
    // Of 40, 41 and 60 only 41, typed in this window, may go. A delete by order number would take
    // 60 too. The order by inside group_concat keeps the text the same from run to run.
    QCOMPARE(tests::scalar(u"select group_concat(coditem order by coditem) from pedidoitens where numped = 800"_s)
                 .toString(),
             u"40,60"_s);
    // The order's header as it stood: the typing cancelled wrote nothing of it.
    QCOMPARE(tests::scalar(u"select vlliquido from pedido where numped = 800"_s).toString(), u"20"_s);
}

// A service order line's production erased takes off only the stages the
// grid showed: a stage another desk began meanwhile is that desk's, and stays.
void TestLinhasExcluidas::erasedProductionKeepsAStageBegunElsewhere()
{
    // Borrows the opening step of the case, which empties situacao, seeds stage 1 and shows it;
    // the rest of the case is not used.
    const Window w = lineDeletes().value(u"producao_do_item_da_os"_s).open();
    tests::SecondDesk second;
    second.act([&] {
        // Stage 2 belongs to the same order and the same line as stage 1, so a delete by order and
        // line would take both. The window was opened before it existed and does not have it in
        // its grid.
        second.connection().execute(u"insert into situacao (codSituacao, numped, codcli, codItem, reparticao, "
                                    u"status, DataHoraInicio) values (2, 800, 11, 40, 'SOLDA', 'INICIADO', "
                                    u"'2026-03-15 08:00:00')"_s,
                                    {});
    });
    tests::dialogs().answer(Button::Yes);
    static_cast<TfrmConsultaOS *>(w.get())->ApagarItem1->trigger();
    tests::dialogs().take();
    // Stage 1 went and stage 2 stayed. The query needs no filter, since the opening step left no
    // other rows in the table.
    QCOMPARE(tests::scalar(u"select group_concat(codSituacao) from situacao"_s).toString(), u"2"_s);
}

TARVELO_TEST_MAIN(TestLinhasExcluidas)

#include "tst_linhasexcluidas.moc"
