#include "tests/support/paper.h"
#include "tests/support/seed.h"
#include "tests/support/refusedcommits.h"
#include "tests/support/widgets.h"

#include "core/session/logincontext.h"
#include "fiscal/cancellation/invoicecancellation.h"
#include "fiscal/invoices/tfrmgeradornfservico.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

using platform::Button;
using namespace Qt::StringLiterals;

// Service invoices: typed by hand with a number of the clerk's own, lines of
// services with their complements, found again by customer, changed,
// printed on the service form and deleted; a number another valid service
// invoice holds is refused, and the invoice counters stay as they were.
class TestNotaServico : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void typeSaveFindChangeDelete();
    void linesAndDeleteWithRefusedCommit();
    void refusalsWriteNothing();
    void searchesFillTheFields();
    void numberAlreadyUsed();
    void cancelNewInvoice();
    void cancellationGivesNoStockBack();
    void printedForm();
    void printedFormLarguraCheia();
};

namespace {

QString row(const QString &sql, const QVariantList &values = {})
{
    return tests::scalar(sql, values).toString();
}

void leaveField(QWidget *field)
{
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(field, &in);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(field, &out);
}

void typeInto(QLineEdit *field, const QString &text)
{
    type(field, text);
    leaveField(field);
}

// A line as the clerk types it: the service, then what differs from its
// defaults.
void addLine(TfrmGeradorNFServico &w, const QString &service, const QString &quantity = {},
             const QString &value = {})
{
    typeInto(w.edtCodServico, service);
    if (!quantity.isEmpty())
        typeInto(w.edtQuantidade, quantity);
    if (!value.isEmpty())
        typeInto(w.edtVlUnitario, value);
    w.btnInserir->click();
}

// A new invoice for customer 10 with the number typed.
void startInvoice(TfrmGeradorNFServico &w, const QString &number)
{
    w.btnNovo->click();
    typeInto(w.edtCodCli, u"10"_s);
    typeInto(w.edtNumNota, number);
}

const QStringList kButtons{u"btnNovo"_s, u"btnAlterar"_s,   u"btnSalvar"_s,   u"btnCancelar"_s,
                           u"btnSair"_s, u"btnLocalizar"_s, u"btnImprimir"_s, u"btnExcluir"_s};

} // namespace

void TestNotaServico::init()
{
    TestCase::init();
    tests::truncate({u"nfsaidas"_s, u"nfsaidasitens"_s, u"CadComplementoItens"_s, u"cadcliente"_s,
                     u"cadprod"_s, u"cadlayoutnf"_s});
    tests::exec(u"delete from cadparametos where codempresa <> 1"_s);
    tests::exec(u"insert ignore into cadparametos (codempresa) values (1)"_s);
    tests::exec(
        u"update cadparametos set numnota = 1500, SeloFiscal = 700, codLayoutServico = null"_s);
    tests::exec(u"insert into cadcliente (codcli, cliente, endereco, numero, bairro, cidade, uf, "
                u"cpf, ie) values "
                u"(10, 'JOSE DAS COUVES', 'RUA A', '12', 'CENTRO', 'RIO BRANCO', 'AC', "
                u"'123.456.789-09', 'ISENTO'), "
                u"(11, 'MARIA RIO', 'RUA B', '7', 'BOSQUE', 'RIO BRANCO', 'AC', '', '')"_s);
    tests::exec(
        u"insert into cadprod (codprod, descricao, und, punit, revenda, quota, qtestoque) values "
        u"(1, 'MAO DE OBRA', 'HR', 80, 'N', 0, 0), (2, 'VISITA TECNICA', 'UN', 45.5, 'N', 0, 0), "
        u"(3, 'PARAFUSO', 'UN', 2, 'S', 100, 100)"_s);
    CurrentUserCode = u"7"_s;
    CurrentLogin = u"MARIA"_s;
}

void TestNotaServico::typeSaveFindChangeDelete()
{
    TfrmGeradorNFServico w;
    QCOMPARE(enabledButtons(&w, kButtons),
             (QStringList{u"btnNovo"_s, u"btnSair"_s, u"btnLocalizar"_s}));
    startInvoice(w, u"77"_s);
    QCOMPARE(enabledButtons(&w, kButtons), (QStringList{u"btnSalvar"_s, u"btnCancelar"_s}));
    QCOMPARE(w.lblCliente->text(), u"JOSE DAS COUVES"_s);
    // The header is there from "Novo" on.
    QCOMPARE(
        row(u"select concat_ws('|', tipo, EntSai, codcli, dtemissao, codusur, usuario) from nfsaidas"_s),
        u"S|SAIDA|0|2026-03-16|7|MARIA"_s);

    addLine(w, u"1"_s, u"1,5"_s);
    QCOMPARE(w.edtVlUnitario->text(), u"80,00"_s);
    addLine(w, u"2"_s);
    QVERIFY(!w.edtCodCli->isEnabled());
    QVERIFY(!w.edtNumNota->isEnabled());
    QCOMPARE(w.lblTotal->text(), u"165,50"_s);

    // A complement for the first line.
    w.qryItens->First();
    w.InformarComplemento1->trigger();
    QVERIFY(w.pnlComplemento->isVisibleTo(&w));
    type(w.edtComplemento, u"troca de peca"_s);
    w.btnFecharComplemento->click();
    QVERIFY(!w.pnlComplemento->isVisibleTo(&w));
    QCOMPARE(gridRows(w.grdItens), (QStringList{u"HR|1,5|MAO DE OBRA TROCA DE PECA|80,00|120,00"_s,
                                                u"UN|1|VISITA TECNICA  |45,50|45,50"_s}));

    // Deleting a line lowers the total at once, on the screen and in the header.
    w.qryItens->Last();
    tests::dialogs().answer(Button::Yes);
    w.ExcluirItem1->trigger();
    QCOMPARE(w.lblTotal->text(), u"120,00"_s);
    QCOMPARE(row(u"select concat_ws('|', vlprod, vlnota) from nfsaidas"_s), u"120|120"_s);
    QCOMPARE(row(u"select count(*) from CadComplementoItens"_s), u"1"_s);

    tests::dialogs().answer(Button::Yes);
    w.btnSalvar->click();
    QCOMPARE(enabledButtons(&w, kButtons),
             (QStringList{u"btnNovo"_s, u"btnSair"_s, u"btnLocalizar"_s, u"btnImprimir"_s}));
    QCOMPARE(
        row(u"select concat_ws('|', numnota, codcli, vlprod, vlnota, ifnull(serie, '-')) from nfsaidas"_s),
        u"77|10|120|120|-"_s);
    QCOMPARE(row(u"select concat_ws('|', numnota, ifnull(codcli, '-'), ifnull(dtemissao, '-'), "
                 u"codprod, qtsaida, "
                 u"prvenda, vltotalnf, und, codusur, usuario) from nfsaidasitens"_s),
             u"77|-|-|1|1.5|80|120|HR|7|MARIA"_s);
    // Its own number: the invoice counters stay, no stock moves.
    QCOMPARE(row(u"select concat_ws('|', numnota, SeloFiscal) from cadparametos"_s), u"1500|700"_s);
    QCOMPARE(
        row(u"select group_concat(concat(quota, '/', qtestoque) order by codprod) from cadprod"_s),
        u"0/0,0/0,100/100"_s);

    // Found again by the customer's name, with its observations cleared.
    w.edtObservacoes[0]->setText(u"GARANTIA"_s);
    QStringList listed;
    tests::dialogs().onModal(u"TfrmProcNota"_s, [&](QDialog *d) {
        auto *grid = child<platform::DBGrid>(d, "DBGrid1");
        listed << gridTitles(grid).join(u'|');
        type(child<QLineEdit>(d, "edtPesquisa"), u"jose"_s);
        listed << gridRows(grid);
        Q_EMIT grid->rowDoubleClicked();
        return 0;
    });
    TfrmGeradorNFServico found;
    found.edtObservacoes[0]->setText(u"GARANTIA"_s);
    found.btnLocalizar->click();
    QCOMPARE(listed, (QStringList{u"Nº Nota|Emissão|Cliente|Cidade|Valor"_s,
                                  u"77|16/03/2026|JOSE DAS COUVES|RIO BRANCO|120,00"_s}));
    QCOMPARE(found.edtObservacoes[0]->text(), QString());
    QCOMPARE(found.edtNumNota->text(), u"77"_s);
    QCOMPARE(found.lblTotal->text(), u"120,00"_s);
    QCOMPARE(enabledButtons(&found, kButtons),
             (QStringList{u"btnNovo"_s, u"btnAlterar"_s, u"btnSair"_s, u"btnLocalizar"_s,
                          u"btnImprimir"_s, u"btnExcluir"_s}));
    // A line's complement is given to the invoice found, as it stands.
    found.qryItens->First();
    found.InformarComplemento1->trigger();
    QVERIFY(found.pnlComplemento->isVisibleTo(&found));
    type(found.edtComplemento, u"motor novo"_s);
    found.btnFecharComplemento->click();
    QCOMPARE(gridRows(found.grdItens), QStringList{u"HR|1,5|MAO DE OBRA MOTOR NOVO|80,00|120,00"_s});

    // Changed: a line more; customer and number stay as they are.
    tests::dialogs().answer(Button::Yes);
    found.btnAlterarClick();
    QVERIFY(!found.edtCodCli->isEnabled());
    QVERIFY(found.edtCodServico->isEnabled());
    addLine(found, u"2"_s, u"2"_s, u"40"_s);
    tests::dialogs().answer(Button::Yes);
    found.btnSalvar->click();
    QCOMPARE(row(u"select concat_ws('|', numnota, vlprod, vlnota) from nfsaidas"_s),
             u"77|200|200"_s);
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{u"Deseja excluir este ítem?"_s, u"Deseja Salvar este processo?"_s,
                          u"Deseja Alterar esta nota?"_s, u"Deseja Salvar este processo?"_s}));

    // Deleted with its lines and their complements, once found again.
    QVERIFY(!found.btnExcluir->isEnabled());
    QVERIFY(found.loadInvoice(found.qryNota->FieldByName(u"numtranssaida"_s).value()));
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    found.btnExcluir->click();
    const auto told = tests::dialogs().take();
    QCOMPARE(told.size(), 2);
    QCOMPARE(told[0].text, TfrmGeradorNFServico::kExcluirNota);
    QCOMPARE(told[0].icon, platform::Icon::Warning);
    QCOMPARE(told[0].buttons, platform::Buttons(Button::Yes | Button::No));
    QCOMPARE(told[1].text, u"Nota excluída com sucesso!!!"_s);
    QCOMPARE(row(u"select concat_ws('|', (select count(*) from nfsaidas), (select count(*) from "
                 u"nfsaidasitens), "
                 u"(select count(*) from CadComplementoItens))"_s),
             u"0|0|0"_s);
    QVERIFY(!found.btnExcluir->isEnabled());
}

// A commit the server refuses once, when a line is added, when one is
// removed and when the invoice is deleted, is run again unseen: each change
// is made once, the header keeps the lines' total, and the clerk hears of
// nothing but the questions and the notice of the deletion.
void TestNotaServico::linesAndDeleteWithRefusedCommit()
{
    TfrmGeradorNFServico w;
    startInvoice(w, u"77"_s);
    {
        const tests::RefusedCommits refused(1);
        addLine(w, u"1"_s, u"1,5"_s);
        QCOMPARE(refused.refused(), 1);
    }
    addLine(w, u"2"_s);
    QCOMPARE(gridRows(w.grdItens), (QStringList{u"HR|1,5|MAO DE OBRA  |80,00|120,00"_s,
                                                u"UN|1|VISITA TECNICA  |45,50|45,50"_s}));
    QCOMPARE(row(u"select concat_ws('|', vlprod, vlnota) from nfsaidas"_s), u"165.5|165.5"_s);

    w.qryItens->Last();
    tests::dialogs().answer(Button::Yes);
    {
        const tests::RefusedCommits refused(1);
        w.ExcluirItem1->trigger();
        QCOMPARE(refused.refused(), 1);
    }
    QCOMPARE(w.lblTotal->text(), u"120,00"_s);
    QCOMPARE(row(u"select concat_ws('|', (select count(*) from nfsaidasitens), (select count(*) from "
                 u"CadComplementoItens), (select concat_ws('/', vlprod, vlnota) from nfsaidas))"_s),
             u"1|1|120/120"_s);

    tests::dialogs().answer(Button::Yes);
    w.btnSalvar->click();
    QVERIFY(w.loadInvoice(w.qryNota->FieldByName(u"numtranssaida"_s).value()));
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    {
        const tests::RefusedCommits refused(1);
        w.btnExcluir->click();
        QCOMPARE(refused.refused(), 1);
    }
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{u"Deseja excluir este ítem?"_s, u"Deseja Salvar este processo?"_s,
                          TfrmGeradorNFServico::kExcluirNota, u"Nota excluída com sucesso!!!"_s}));
    QCOMPARE(row(u"select concat_ws('|', (select count(*) from nfsaidas), (select count(*) from "
                 u"nfsaidasitens), (select count(*) from CadComplementoItens))"_s),
             u"0|0|0"_s);
}

// No customer, no number, or no service: nothing is written. A product for
// resale is no service.
void TestNotaServico::refusalsWriteNothing()
{
    TfrmGeradorNFServico w;
    w.btnNovo->click();
    tests::dialogs().answer(Button::No);
    typeInto(w.edtCodCli, u"99"_s);
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{u"Não foi encontrado esse cliente. Deseja procurá-lo em uma lista?"_s});
    tests::dialogs().answer(Button::Ok);
    addLine(w, u"1"_s);
    typeInto(w.edtCodCli, u"10"_s);
    tests::dialogs().answer(Button::Ok);
    addLine(w, u"1"_s);
    typeInto(w.edtNumNota, u"5"_s);
    tests::dialogs().answer(Button::No);
    tests::dialogs().answer(Button::Ok);
    addLine(w, u"3"_s);
    tests::dialogs().answer(Button::No);
    tests::dialogs().answer(Button::Ok);
    addLine(w, u"0"_s);
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{u"Por favor, informe o cliente"_s,
                          u"Por favor, informe um número para a nota fiscal."_s,
                          u"Não foi encontrado esse serviço. Deseja procurá-lo em uma lista?"_s,
                          u"Por favor, informe o serviço."_s,
                          u"Não foi encontrado esse serviço. Deseja procurá-lo em uma lista?"_s,
                          u"Por favor, informe o serviço."_s}));
    QCOMPARE(row(u"select count(*) from nfsaidasitens"_s), u"0"_s);
    QCOMPARE(row(u"select ifnull(vlnota, 0) from nfsaidas"_s), u"0"_s);
}

// A code not found offers its list; the pick goes into the field and is
// checked as if typed. Products for resale are no services.
void TestNotaServico::searchesFillTheFields()
{
    TfrmGeradorNFServico w;
    w.btnNovo->click();
    QStringList listed;
    tests::dialogs().onModal(u"TfrmProcCli"_s, [&](QDialog *d) {
        auto *grid = child<platform::DBGrid>(d, "DBGrid1");
        type(child<QLineEdit>(d, "edtPesquisa"), u"mar"_s);
        listed << gridRows(grid);
        Q_EMIT grid->rowDoubleClicked();
        return 0;
    });
    tests::dialogs().onModal(u"TfrmProcServico"_s, [&](QDialog *d) {
        auto *grid = child<platform::DBGrid>(d, "DBGrid1");
        listed << gridRows(grid);
        type(child<QLineEdit>(d, "edtPesquisa"), u"vis"_s);
        Q_EMIT grid->rowDoubleClicked();
        return 0;
    });
    tests::dialogs().answer(Button::Yes);
    typeInto(w.edtCodCli, u"99"_s);
    tests::dialogs().answer(Button::Yes);
    typeInto(w.edtCodServico, u"3"_s);
    QCOMPARE(listed, (QStringList{u"11|MARIA RIO"_s, u"1|MAO DE OBRA"_s, u"2|VISITA TECNICA"_s}));
    QCOMPARE(w.edtCodCli->text(), u"11"_s);
    QCOMPARE(w.lblCliente->text(), u"MARIA RIO"_s);
    QCOMPARE(w.edtCodServico->text(), u"2"_s);
    QCOMPARE(w.lblServico->text(), u"VISITA TECNICA"_s);
    QCOMPARE(w.edtVlUnitario->text(), u"45,50"_s);
}

// A number another valid service invoice holds is refused at the first line
// and at the save, and the line goes with the refusal; a cancelled invoice's
// number, and a goods invoice's, may be typed.
void TestNotaServico::numberAlreadyUsed()
{
    tests::exec(
        u"insert into nfsaidas (numtranssaida, tipo, numnota, codcli, dtcancel, serie) values "
        u"(100, 'S', 88, 11, null, null), (101, 'S', 89, 11, '2026-03-10', null), "
        u"(102, 'A', 90, 11, null, '1')"_s);
    TfrmGeradorNFServico w;
    startInvoice(w, u"88"_s);
    tests::dialogs().answer(Button::Ok);
    addLine(w, u"1"_s);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{TfrmGeradorNFServico::kNumeroUsado.arg(88)});
    QCOMPARE(row(u"select count(*) from nfsaidasitens"_s), u"0"_s);
    QCOMPARE(row(u"select count(*) from CadComplementoItens"_s), u"0"_s);
    QVERIFY(w.edtNumNota->isEnabled());

    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts().value(1), TfrmGeradorNFServico::kNumeroUsado.arg(88));
    QVERIFY(w.btnSalvar->isEnabled());
    QCOMPARE(row(u"select count(*) from nfsaidas where numnota = 88"_s), u"1"_s);

    // A cancelled invoice's number and a goods invoice's are free; the
    // header keeps the total of the lines it has, not of the refused one.
    typeInto(w.edtNumNota, u"89"_s);
    tests::dialogs().answer(Button::Yes);
    w.btnSalvar->click();
    QCOMPARE(
        row(u"select concat_ws('|', numnota, vlnota, vlprod) from nfsaidas where numtranssaida > 102"_s),
        u"89|0|0"_s);
    startInvoice(w, u"90"_s);
    addLine(w, u"1"_s);
    tests::dialogs().answer(Button::Yes);
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts().filter(u"já foi usado"_s), QStringList{});
    QCOMPARE(row(u"select group_concat(concat(numnota, ':', ifnull(vlnota, 0)) order by "
                 u"numtranssaida) from nfsaidas "
                 u"where tipo = 'S' and dtcancel is null"_s),
             u"88:0,89:0,90:80"_s);

    // 89 is now held by the invoice just saved.
    startInvoice(w, u"89"_s);
    tests::dialogs().answer(Button::Ok);
    addLine(w, u"1"_s);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{TfrmGeradorNFServico::kNumeroUsado.arg(89)});
    tests::dialogs().answer(Button::Yes);
    w.btnCancelar->click();

    // Two old invoices of one number: changing one of them is no new use.
    tests::exec(
        u"insert into nfsaidas (numtranssaida, tipo, numnota, codcli) values (110, 'S', 88, 10)"_s);
    QVERIFY(w.loadInvoice(110));
    tests::dialogs().answer(Button::Yes);
    w.btnAlterar->click();
    addLine(w, u"2"_s);
    tests::dialogs().answer(Button::Yes);
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{u"Deseja Cancelar este processo?"_s, u"Deseja Alterar esta nota?"_s,
                          u"Deseja Salvar este processo?"_s}));
    QCOMPARE(row(u"select vlnota from nfsaidas where numtranssaida = 110"_s), u"45.5"_s);
}

// A new invoice cancelled: its header goes, the lines inserted stay.
void TestNotaServico::cancelNewInvoice()
{
    TfrmGeradorNFServico w;
    startInvoice(w, u"5"_s);
    addLine(w, u"1"_s);
    tests::dialogs().answer(Button::Yes);
    w.btnCancelar->click();
    QCOMPARE(row(u"select count(*) from nfsaidas"_s), u"0"_s);
    QCOMPARE(row(u"select count(*) from nfsaidasitens"_s), u"1"_s);
    QCOMPARE(enabledButtons(&w, kButtons),
             (QStringList{u"btnNovo"_s, u"btnSair"_s, u"btnLocalizar"_s}));
    // "Novo" again starts empty.
    w.edtObservacoes[2]->setText(u"X"_s);
    w.btnNovo->click();
    QCOMPARE(w.edtObservacoes[2]->text(), QString());
    QCOMPARE(gridRows(w.grdItens), QStringList{});
}

// A service invoice took no stock: its cancellation gives none back.
void TestNotaServico::cancellationGivesNoStockBack()
{
    TfrmGeradorNFServico w;
    startInvoice(w, u"5"_s);
    addLine(w, u"1"_s, u"3"_s);
    tests::dialogs().answer(Button::Yes);
    w.btnSalvar->click();
    const qint64 key = tests::scalar(u"select numtranssaida from nfsaidas"_s).toLongLong();
    QCOMPARE(invoicing::cancellation::cancel(key), invoicing::cancellation::Outcome::Cancelled);
    QCOMPARE(
        row(u"select group_concat(concat(quota, '/', qtestoque) order by codprod) from cadprod"_s),
        u"0/0,0/0,100/100"_s);
}

namespace {

// The service form's layout both printouts are set on, made the company's.
void useServiceLayout()
{
    tests::exec(u"insert into cadlayoutnf (CodLayout, Descricao, QtLinhasDoc, QtColunasDoc, LinNome, ColNome, "
                u"TamNome, LinCNPJ, ColCNPJ, LinEndereco, ColEndereco, TamEndereco, LinNumero, ColNumero, "
                u"LinBairro, ColBairro, TamBairro, LinMunicipio, ColMunicipio, LinUF, ColUF, LinIECliente, "
                u"ColIECliente, LinDtEmissao, ColDtEmissao, LinDescricao, ColDescricao, TamDescricao, ColUnd, "
                u"ColQtde, ColVlUnit, ColVlTotal, QtdeItens, PulaLinhas, LinVlTotalProdutos, ColVlTotalProdutos, "
                u"LinVlTotalNF, ColVlTotalNF, LinObsAleatoria, ColObsAleatoria, LinObsAleatoria2, "
                u"ColObsAleatoria2, TamObsAleatoria2) values "
                u"(4, 'SERVICO', 24, 80, 3, 1, 30, 3, 50, 4, 1, 20, 4, 30, 5, 1, 10, 5, 20, 5, 40, 5, 50, "
                u"6, 1, 8, 1, 25, 30, 35, 40, 52, 5, 1, 14, 52, 15, 52, 17, 40, 18, 1, 20)"_s);
    tests::exec(u"update cadparametos set codLayoutServico = 4"_s);
}

} // namespace

// The service form as it reaches paper: the customer with the CPF at the CNPJ
// place, the date spread over the form's boxes, each line with its
// complement, the total, the dashes and the observations of the panel.
void TestNotaServico::printedForm()
{
    useServiceLayout();
    TfrmGeradorNFServico w;
    startInvoice(w, u"31"_s);
    addLine(w, u"1"_s, u"2"_s);
    w.qryItens->First();
    w.InformarComplemento1->trigger();
    type(w.edtComplemento, u"MOTOR"_s);
    w.btnFecharComplemento->click();
    addLine(w, u"2"_s);
    w.ObservacaoAleatoria1->trigger();
    w.edtObservacoes[0]->setText(u"GARANTIA DE 90 DIAS"_s);
    w.btnFecharObservacoes->click();
    tests::dialogs().answer(Button::Yes);
    w.btnSalvar->click();
    const QString paper = tests::previewedPaper([&] { w.btnImprimir->click(); });
    QVERIFY(!w.btnExcluir->isEnabled());
    QCOMPARE(paper, QString::fromUtf16(u"== página 1 de 1 ==\n"
                                       u"03  1..9           128  JOSE DAS COUVES\n"
                                       u"03  50..57+4       128  123.456.789-09\n"
                                       u"04  1..3           128  RUA A\n"
                                       u"04  30..30+2       128  12\n"
                                       u"05  1..3+6         128  CENTRO\n"
                                       u"05  20..25         128  RIO BRANCO\n"
                                       u"05  40..40+2       128  AC\n"
                                       u"05  50..52+6       128  ISENTO\n"
                                       u"06  1..14+4        128  16        03        2026\n"
                                       u"08  1..10+2        128  MAO DE OBRA MOTOR\n"
                                       u"08  30..30+2       128  HR\n"
                                       u"08  36+2..35+8     128  2\n"
                                       u"08  43..45         128  80,00\n"
                                       u"08  54+4..57       128  160,00\n"
                                       u"09  1..8+4         128  VISITA TECNICA\n"
                                       u"09  30..30+2       128  UN\n"
                                       u"09  36+2..35+8     128  1\n"
                                       u"09  43..45         128  45,50\n"
                                       u"09  55..57         128  45,50\n"
                                       u"14  53+8..56+4     128  205,50\n"
                                       u"15  52..57+6       128  -- -- -- --\n"
                                       u"17  31+8..48+2     128  OPTANTE PELO SIMPLES NACIONAL\n"
                                       u"18  1..11+4        128  GARANTIA DE 90 DIAS\n"));
}

// The customer and the services at their columns' full width, figures of
// millions, on the same layout: the form keeps every text apart and on the
// paper.
void TestNotaServico::printedFormLarguraCheia()
{
    useServiceLayout();
    tests::fillToFullWidth({u"cadcliente"_s, u"cadprod"_s}, {u"foto"_s});
    TfrmGeradorNFServico w;
    startInvoice(w, u"31"_s);
    addLine(w, u"1"_s, u"999"_s, u"99999,99"_s);
    w.ObservacaoAleatoria1->trigger();
    w.edtObservacoes[0]->setText(u"GARANTIA DE 90 DIAS "_s.leftJustified(200, u'W'));
    w.btnFecharObservacoes->click();
    tests::dialogs().answer(Button::Yes);
    w.btnSalvar->click();
    QVERIFY(tests::previewCarries([&] { w.btnImprimir->click(); }, u"WWW"_s));
}

TARVELO_TEST_MAIN(TestNotaServico)
#include "tst_notaservico.moc"
