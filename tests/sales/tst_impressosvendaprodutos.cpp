#include "tests/support/paper.h"
#include "tests/support/seed.h"
#include "tests/support/widgets.h"

#include "app/handoffs.h"
#include "app/logincontext.h"
#include "app/tfrmpincipal.h"
#include "platform/print/graphicreport.h"
#include "platform/print/preview.h"
#include "sales/entry/tfrmedicaopedidovenda.h"
#include "sales/entry/tfrmvendadeprodutos.h"

#include <QLineEdit>

using platform::Button;
using namespace Qt::StringLiterals;

namespace {

void setParameter(const char *column, const QVariant &value)
{
    // Column names cannot be bound; these come from the tests themselves.
    tests::exec(QStringLiteral("update cadparametos set %1 = ?").arg(QLatin1String(column)), {value});
}

// An order of the customer with `count` lines, the salesperson 8, an
// observation; saved, and what its Save printed.
struct Printed
{
    QStringList papers;
    QStringList reportTexts;
    qint64 numped = 0;
};

Printed saveOrder(int count, bool withSalesperson = true, int customer = 11,
                  const std::function<void(qint64)> &before = {})
{
    Printed printed;
    tests::dialogs().onModal(QStringLiteral("platform::PrintPreview"), [&](QDialog *d) {
        auto *preview = static_cast<platform::PrintPreview *>(d);
        if (preview->document())
            printed.reportTexts = preview->document()->allTexts();
        else
            printed.papers << tests::paperText(tests::previewJob(d));
        return 0;
    });
    TfrmVendaDeProdutos w;
    if (withSalesperson) {
        tests::dialogs().answer(Button::Yes);
        tests::dialogs().answerInput(QStringLiteral("8"));
    } else {
        tests::dialogs().answer(Button::No);
    }
    w.btnNovo->click();
    type(w.edtCodCliente, QString::number(customer));
    w.Button2->click();
    type(w.DBEdit1, QString(120, u'A') + QStringLiteral("FIM"));
    w.Button1->click();
    printed.numped = w.currentOrder();
    for (int i = 0; i < count; ++i) {
        // A ring at 50 less 10 %, then pieces of 12,345 each.
        const bool ring = i == 0;
        tests::exec(QStringLiteral(R"(
            insert into pedidoitens (numped, codcli, codprod, qt, punit, vldesc, vlliq)
            values (?, ?, ?, ?, ?, ?, ?))"),
                    {printed.numped, customer, ring ? 1 : 4, ring ? 2 : 1, ring ? 50 : 12.345,
                     ring ? 10 : 0, ring ? 90 : 12.345});
    }
    if (before)
        before(printed.numped);
    // The lines seeded are shown, as lines typed would be: the Save is over
    // the lines the grid shows.
    w.qryItensPedido->Refresh();
    tests::dialogs().answer(Button::Yes);
    w.btnSalvarClick();
    tests::dialogs().take();
    return printed;
}

// The rows of the given lines of a page of paper text, its first row kept.
QString linesOf(const QString &paper, const QList<int> &wanted)
{
    QStringList rows = paper.split(u'\n');
    QString kept = rows.takeFirst() + u'\n';
    for (const QString &r : std::as_const(rows)) {
        if (r.size() > 2 && wanted.contains(r.left(2).toInt()))
            kept += r + u'\n';
    }
    return kept;
}

} // namespace

class TestImpressosVendaProdutos : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void meiaFolha();
    void meiaFolhaContinuaNaPaginaSeguinte();
    void meiaFolhaCheiaLevaOFechamentoAOutraPagina();
    void meiaFolhaComCadastrosNaLarguraCheia();
    void cupomComFormasDePagamento();
    void cupomSemFormasDePagamento();
    void cupomDaEdicaoComDescontoGlobal();
    void relatorioGrafico();
    void cupomERelatorioNaLarguraCheia();
};

void TestImpressosVendaProdutos::init()
{
    tests::TestCase::init();
    tests::truncate({QStringLiteral("pedido"), QStringLiteral("pedidoitens"),
                     QStringLiteral("extratoitens"), QStringLiteral("contasreceber"),
                     QStringLiteral("cadcliente"), QStringLiteral("cadprod"),
                     QStringLiteral("cadfunc"), QStringLiteral("cadformapag")});
    tests::exec(QStringLiteral(R"(
        insert into cadfunc (codfunc, nome, Apelido, recebecomissao, tipovendedor)
        values (7, 'MARIA BALCAO', 'MARIA', 'S', 'I'), (8, 'PEDRO EXTERNO', '', 'S', 'E'))"));
    tests::exec(QStringLiteral("update cadusuario set CodFunc = 7 where codusur = 1"));
    tests::exec(QStringLiteral(R"(
        update cadempresa
        set fantasia = 'JOIAS DO SOL', razaosocial = 'SOL JOIAS LTDA', cnpj = '12.345.678/0001-90',
            endereco = 'AV. BEIRA MAR, 100', bairro = 'MEIRELES', cep = '60165-121',
            cidade = 'FORTALEZA', uf = 'CE', telefone = '(85) 3333-4444')"));
    tests::exec(QStringLiteral(R"(
        insert into cadcliente (codcli, cliente, fantasia, endereco, numero, bairro, cidade, uf, cep,
                                tel1, cpf, cnpj, ie)
        values (1, 'CONSUMIDOR', 'CONSUMIDOR', null, null, null, null, null, null, null, null, null,
                null),
               (10, 'JOSÉ D''ÁVILA', 'ZE', 'RUA A', '12', 'CENTRO', 'CAUCAIA', 'CE', '61600-000',
                '(85) 9999-0000', '123.456.789-09', null, null),
               (11, 'ANA LIMA', 'ANA LIMA JOIAS', 'RUA B', '300', 'ALDEOTA', 'FORTALEZA', 'CE',
                '60150-000', '(85) 8888-1111', null, '11.222.333/0001-44', '06.123.456-7'))"));
    tests::exec(QStringLiteral(R"(
        insert into cadprod (codprod, Referencia, descricao, und, revenda, qtestoque, cormiudeza,
                             indouro, punit, excluido, foradelinha)
        values (1, 'AN0001', 'ANEL DE PRATA COM ZIRCÔNIA', 'UN', 'S', 100, 'M', 0.2, 50, 'N', 'N'),
               (4, 'PU0004', 'PULSEIRA', 'PC', 'S', 100, 'M', 0.1, 25, 'N', 'N'))"));
    tests::exec(QStringLiteral(R"(
        update cadparametos
        set indice = 250, VerEstoque = 'N', VendeCliAtraso = 'S', LancContReceberPedido = 'N',
            CodCliConsumidor = 1, VlVendaComsimidor = 0, ImpLaser = 'N', ImpCupom = 'N',
            ImpMatricial = 'N')"));
    CurrentLogin = QStringLiteral("JOAO");
    CurrentUserCode = QStringLiteral("1");
    CodLoteAtual = QStringLiteral("0");
    CodFuncLoteAtual = QStringLiteral("0");
}

void TestImpressosVendaProdutos::cleanup()
{
    ClearLoginContext();
    tests::TestCase::cleanup();
}

// Two lines: a ring at 50 less 10 % and a piece of 12,345; the salesperson
// on line 6, the customer by its trade name, the observation on two lines.
// Each text keeps to its room, so that none prints over another: the description from
// column 26 (its bar stands on 25) and the observation's lines stopping short
// of the totals at column 70.
void TestImpressosVendaProdutos::meiaFolha()
{
    setParameter("ImpMatricial", QStringLiteral("S"));
    const Printed printed = saveOrder(2);
    QCOMPARE(printed.papers.size(), 1);
    QCOMPARE(printed.papers.first(), QString::fromUtf8(R"(== página 1 de 1 ==
01  44..52          32  ORCAMENTO
02  42+5..53+5      32  JOIAS DO SOL
03  39+5..56+5      32  AV. BEIRA MAR, 100
04  35+5..60+5      32  60165-121 - FORTALEZA - CE
05  1..25           32  Prev. Entrega: 25/03/2026
05  38+5..57+5      32  Fone: (85) 3333-4444
05  78..96          32  Digitado por: MARIA
06  35+5..60+5      32  Vendedor(a): PEDRO EXTERNO
06  65..96          32  Impresso em: 16/03/2026 10:30:00
07  1..64           32  Pedido: 0000000001   Dt.Pedido: 16/03/2026    Impresso por: JOAO
07  87..100         32  Pagina: 1 de 1
08  1..96           32  ------------------------------------------------------------------------------------------------
09  1..23           32  Cliente.:ANA LIMA JOIAS
09  55..77          32  Fone....:(85) 8888-1111
10  1..19           32  Endereco:RUA B, 300
10  55..77          32  Cidade..:FORTALEZA - CE
11  1..16           32  Bairro..:ALDEOTA
11  55..72          32  Cep.....:60150-000
12  1..96           32  ------------------------------------------------------------------------------------------------
13  1..4            32  Item
13  6..12           32  |Codigo
13  14..34          32  |Referencia|Descricao
13  59..61          32  |UN
13  63..63          32  |
13  65..68          32  Qtde
13  73..73          32  |
13  75..82          32  Vl.Unit.
13  85..85          32  |
13  88..96          32  Sub-Total
14  1..96           32  ------------------------------------------------------------------------------------------------
15  1..3            32  001
15  6..12           32  |000001
15  14..20          32  |AN0001
15  25..51          32  |ANEL DE PRATA COM ZIRCONIA
15  59..61          32  |UN
15  63..63          32  |
15  72..73          32  2|
15  79..85          32  50,000|
15  91..96          32  100,00
16  1..3            32  002
16  6..12           32  |000004
16  14..20          32  |PU0004
16  25..33          32  |PULSEIRA
16  59..61          32  |PC
16  63..63          32  |
16  72..73          32  1|
16  79..85          32  12,345|
16  92..96          32  12,35
28  1..96           32  ------------------------------------------------------------------------------------------------
29  1..68           32  Obs.: AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA
29  70..81          32  Total Bruto:
29  91..96          32  112,35
30  1..61           32  AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAFIM
30  70..84          32  Total Desconto:
30  92..96          32  10,00
31  1..56           32  Comprador:_________________________________      Qtde: 3
31  70..83          32  Total Liquido:
31  91..96          32  102,35
32  1..96           32  ------------------------------------------------------------------------------------------------
)"));
}

// Sixteen lines: fourteen on the first page and "Continua....", the header
// again and two lines with the closing on the second; a trade name of two
// letters gives way to the name and no salesperson leaves line 6 to the date.
void TestImpressosVendaProdutos::meiaFolhaContinuaNaPaginaSeguinte()
{
    setParameter("ImpMatricial", QStringLiteral("S"));
    const Printed printed = saveOrder(16, false, 10);
    QCOMPARE(printed.papers.size(), 1);
    const QStringList pages =
        printed.papers.first().split(QStringLiteral("== página "), Qt::SkipEmptyParts);
    QCOMPARE(pages.size(), 2);
    QCOMPARE(linesOf(pages[0], {6, 7, 9, 28, 29, 30, 31, 32}), QString::fromUtf8(R"(1 de 2 ==
06  65..96          32  Impresso em: 16/03/2026 10:30:00
07  1..64           32  Pedido: 0000000001   Dt.Pedido: 16/03/2026    Impresso por: JOAO
07  87..100         32  Pagina: 1 de 2
09  1..21           32  Cliente.:JOSE D'AVILA
09  55..77          32  Fone....:(85) 9999-0000
28  1..3            32  014
28  6..12           32  |000004
28  14..20          32  |PU0004
28  25..33          32  |PULSEIRA
28  59..61          32  |PC
28  63..63          32  |
28  72..73          32  1|
28  79..85          32  12,345|
28  92..96          32  12,35
29  1..96           32  ------------------------------------------------------------------------------------------------
30  1..12           32  Continua....
31  1..96           32  ------------------------------------------------------------------------------------------------
)"));
    QCOMPARE(linesOf(pages[1], {7, 15, 16, 17, 28, 29, 30, 31, 32}), QString::fromUtf8(R"(2 de 2 ==
07  1..64           32  Pedido: 0000000001   Dt.Pedido: 16/03/2026    Impresso por: JOAO
07  87..100         32  Pagina: 2 de 2
15  1..3            32  015
15  6..12           32  |000004
15  14..20          32  |PU0004
15  25..33          32  |PULSEIRA
15  59..61          32  |PC
15  63..63          32  |
15  72..73          32  1|
15  79..85          32  12,345|
15  92..96          32  12,35
16  1..3            32  016
16  6..12           32  |000004
16  14..20          32  |PU0004
16  25..33          32  |PULSEIRA
16  59..61          32  |PC
16  63..63          32  |
16  72..73          32  1|
16  79..85          32  12,345|
16  92..96          32  12,35
28  1..96           32  ------------------------------------------------------------------------------------------------
29  1..68           32  Obs.: AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA
29  70..81          32  Total Bruto:
29  91..96          32  285,18
30  1..61           32  AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAFIM
30  70..84          32  Total Desconto:
30  92..96          32  10,00
31  1..57           32  Comprador:_________________________________      Qtde: 17
31  70..83          32  Total Liquido:
31  91..96          32  275,18
32  1..96           32  ------------------------------------------------------------------------------------------------
)"));
}

// Fourteen lines fill the first page down to line 28, where the closing
// would print over the last of them: the closing goes to a page of its own.
void TestImpressosVendaProdutos::meiaFolhaCheiaLevaOFechamentoAOutraPagina()
{
    setParameter("ImpMatricial", QStringLiteral("S"));
    const Printed printed = saveOrder(14, false, 10);
    const QStringList pages =
        printed.papers.value(0).split(QStringLiteral("== página "), Qt::SkipEmptyParts);
    QCOMPARE(pages.size(), 2);
    QCOMPARE(linesOf(pages[0], {28, 29, 30, 31, 32}), QString::fromUtf8(R"(1 de 2 ==
28  1..3            32  014
28  6..12           32  |000004
28  14..20          32  |PU0004
28  25..33          32  |PULSEIRA
28  59..61          32  |PC
28  63..63          32  |
28  72..73          32  1|
28  79..85          32  12,345|
28  92..96          32  12,35
29  1..96           32  ------------------------------------------------------------------------------------------------
30  1..12           32  Continua....
31  1..96           32  ------------------------------------------------------------------------------------------------
)"));
    QCOMPARE(linesOf(pages[1], {14, 15, 28, 29}), QString::fromUtf8(R"(2 de 2 ==
14  1..96           32  ------------------------------------------------------------------------------------------------
28  1..96           32  ------------------------------------------------------------------------------------------------
29  1..68           32  Obs.: AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA
29  70..81          32  Total Bruto:
29  91..96          32  260,49
)"));
}

// Each line's quantity x price to four decimals; the global discount the
// difference to the net total, with its "-"; the installments of the order
// (tipo 1) by due date.
// The customer's trade name, address and number, the company's and the
// typist's names and the product's reference and description at their
// columns' full width: each stops short of the next field of its line.
void TestImpressosVendaProdutos::meiaFolhaComCadastrosNaLarguraCheia()
{
    setParameter("ImpMatricial", QStringLiteral("S"));
    tests::fillToFullWidth({QStringLiteral("cadcliente"), QStringLiteral("cadprod"), QStringLiteral("cadfunc"),
                            QStringLiteral("cadempresa")},
                           {QStringLiteral("foto"), QStringLiteral("logotipo")});
    const Printed printed = saveOrder(2);
    QCOMPARE(printed.papers.size(), 1);
    const QStringList lines = tests::printedLines(printed.papers.first());
    // Line 9: the trade name, then "Fone....:" on column 55; line 10 the
    // address, then "Cidade..:"; a line of the grid: the reference, then its bar.
    QVERIFY(lines.filter(QRegularExpression(QStringLiteral("^Cliente\\.:ANA LIMA JOIASW+\\|Fone\\.\\.\\.\\.:"))).size() == 1);
    QVERIFY(lines.filter(QRegularExpression(QStringLiteral("^Endereco:RUA BW+\\|Cidade\\.\\.:"))).size() == 1);
    QVERIFY(lines.filter(QRegularExpression(QStringLiteral("\\|AN0001WWWW\\|"))).size() == 1);
}

void TestImpressosVendaProdutos::cupomComFormasDePagamento()
{
    setParameter("ImpCupom", QStringLiteral("S"));
    const Printed printed = saveOrder(2, true, 11, [](qint64 numped) {
        tests::exec(QStringLiteral(R"(
            insert into cadformapag (numped, parcela, forma, dtvencimento, valor, tipo)
            values (?, 2, 'CHEQUE', '2026-04-15', 52.35, 1), (?, 1, 'DINHEIRO', '2026-03-16', 50, 1),
                   (?, 1, 'OUTRA COISA', '2026-03-16', 1, 2))"),
                    {numped, numped, numped});
    });
    QCOMPARE(printed.papers.size(), 1);
    QCOMPARE(printed.papers.first(), QString::fromUtf8(R"(== página 1 de 1 ==
02  1..12           64  JOIAS DO SOL
03  1..18           64  AV. BEIRA MAR, 100
04  1..26           64  60165-121 - FORTALEZA - CE
05  1..20           64  Fone: (85) 3333-4444
07  1..39           64  No 1   16/03/2026 10:30:00    Op.: JOAO
08  1..48           64  ------------------------------------------------
09  1..8            64  ANA LIMA
10  1..5            64  RUA B
11  1..26           64  60150-000 - FORTALEZA - CE
13  14..34          64  * * * ORCAMENTO * * *
14  8..40           64  C U P O M    N A O    F I S C A L
16  1..48           64  ------------------------------------------------
17  1..46           64  Descricao          UN   Vl.Unit.     Sub-Total
18  1..48           64  ------------------------------------------------
19  1..26           64  ANEL DE PRATA COM ZIRCONIA
20  1..3            64  Qt.
20  7..7            64  2
20  20..21          64  UN
20  29..33          64  50,00
20  45..50          64  100,00
21  1..8            64  PULSEIRA
22  1..3            64  Qt.
22  7..7            64  1
22  20..21          64  PC
22  29..33          64  12,35
22  46..50          64  12,35
23  1..48           64  ------------------------------------------------
24  1..24           64  Total Geral do Orcamento
24  45..50          64  112,35
25  1..19           64  (-) Desconto Global
25  46..51          64  -10,00
26  1..16           64  VALOR A PAGAR R$
26  45..50          64  102,35
28  1..48           64  ------------------------------------------------
29  14..31          64  FORMA DE PAGAMENTO
30  1..8            64  DINHEIRO
31  5..9            64  50,00
32  1..6            64  CHEQUE
33  5..9            64  52,35
35  1..48           64  ------------------------------------------------
36  12..36          64  Obrigado pela preferencia
38  13..35          64  V O L T E   S E M P R E
40  10..35          64  ***  SEM VALOR FISCAL  ***
)"));
}

// Without installments the closing follows the totals at once.
void TestImpressosVendaProdutos::cupomSemFormasDePagamento()
{
    setParameter("ImpCupom", QStringLiteral("S"));
    const Printed printed = saveOrder(2);
    QCOMPARE(linesOf(printed.papers.value(0), {23, 24, 25, 26, 27, 28, 29, 30, 31, 32}),
             QString::fromUtf8(R"(== página 1 de 1 ==
23  1..48           64  ------------------------------------------------
24  1..24           64  Total Geral do Orcamento
24  45..50          64  112,35
25  1..19           64  (-) Desconto Global
25  46..51          64  -10,00
26  1..16           64  VALOR A PAGAR R$
26  45..50          64  102,35
27  1..48           64  ------------------------------------------------
28  12..36          64  Obrigado pela preferencia
30  13..35          64  V O L T E   S E M P R E
32  10..35          64  ***  SEM VALOR FISCAL  ***
)"));
}

// The order edit window saves through the same Save and prints the same
// coupon: the amount to pay is what the order bills, its "Desconto Global"
// taken off, and the discount line shows it with the lines' own (the lines'
// net alone, which the form's own orders print, would ask more than is
// billed here).
void TestImpressosVendaProdutos::cupomDaEdicaoComDescontoGlobal()
{
    setParameter("ImpCupom", QStringLiteral("S"));
    tests::exec(QStringLiteral(R"(
        insert into pedido (numped, codcli, dtpedido, tipopedido, vltotal, vlliquido, vldesconto, codusur)
        values (100, 11, '2026-03-10', 'I', 102.345, 102.345, 0, 1))"));
    tests::exec(QStringLiteral(R"(
        insert into pedidoitens (numped, codcli, codprod, qt, punit, vldesc, vlliq)
        values (100, 11, 1, 2, 50, 10, 90), (100, 11, 4, 1, 12.345, 0, 12.345))"));
    QString paper;
    tests::dialogs().onModal(QStringLiteral("platform::PrintPreview"), [&](QDialog *d) {
        paper = tests::paperText(tests::previewJob(d));
        return 0;
    });
    TfrmEdicaoPedidoVenda w;
    w.prepare(ChosenOrder{100, 11});
    tests::dialogs().answerInput(QStringLiteral("10"));
    w.Button4->click();
    w.btnAlterar->click();
    tests::dialogs().answer(Button::Yes);
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{QStringLiteral("Deseja encerrar esse pedido?")});
    // The order's net is money the cash desk collects: at the cent.
    QCOMPARE(tests::scalar(QStringLiteral("select vlliquido from pedido")).toDouble(), 92.35);
    QCOMPARE(linesOf(paper, {24, 25, 26}), QString::fromUtf8(R"(== página 1 de 1 ==
24  1..24           64  Total Geral do Orcamento
24  45..50          64  112,35
25  1..19           64  (-) Desconto Global
25  46..51          64  -20,00
26  1..16           64  VALOR A PAGAR R$
26  46..50          64  92,35
)"));
}

void TestImpressosVendaProdutos::relatorioGrafico()
{
    setParameter("ImpLaser", QStringLiteral("S"));
    const Printed printed = saveOrder(2);
    QCOMPARE(printed.reportTexts,
             QStringList({u"Pedido de Venda - Orçamento"_s, u"Página 1 de 1"_s, u"SOL JOIAS LTDA"_s,
                          u"CNPJ: 12.345.678/0001-90"_s, u"AV. BEIRA MAR, 100 - MEIRELES"_s,
                          u"FORTALEZA - CE"_s, u"Pedido: 1    Dt. Pedido: 16/03/2026    Tipo: I"_s,
                          u"Dados do Cliente:"_s, u"Cliente: ANA LIMA - 11"_s,
                          u"Endereço: RUA B    Bairro: ALDEOTA"_s,
                          u"Cidade: FORTALEZA    UF: CE    Tel: (85) 8888-1111"_s,
                          u"CNPJ: 11.222.333/0001-44    Inscrição: 06.123.456-7    CPF: "_s,
                          u"Cód.Prod."_s, u"Descrição"_s, u"Qtde"_s, u"Preço"_s, u"Total"_s,
                          u"000001"_s, u"ANEL DE PRATA COM ZIRCÔNIA"_s, u"2,000"_s, u"50,000"_s,
                          u"90,00"_s, u"000004"_s, u"PULSEIRA"_s, u"1,000"_s, u"12,345"_s,
                          u"12,35"_s, u"Valor do Pedido:"_s, u"102,35"_s}));
}

// The coupon and the order drawn for a laser printer that a Save prints, on
// registers filled to their columns' full width and an installment of the
// largest value with its species as long as one is typed: every text keeps
// to its place (each preview's paper is read), the full texts reach both.
void TestImpressosVendaProdutos::cupomERelatorioNaLarguraCheia()
{
    setParameter("ImpLaser", QStringLiteral("S"));
    setParameter("ImpCupom", QStringLiteral("S"));
    tests::fillToFullWidth({QStringLiteral("cadcliente"), QStringLiteral("cadprod"), QStringLiteral("cadfunc"),
                            QStringLiteral("cadempresa")},
                           {QStringLiteral("foto"), QStringLiteral("logotipo")});
    // The order drawn for the laser printer comes first, the coupon after it.
    QStringList reportTexts;
    tests::dialogs().onModal(QStringLiteral("platform::PrintPreview"), [&](QDialog *d) {
        if (const auto *document = static_cast<platform::PrintPreview *>(d)->document())
            reportTexts = document->allTexts();
        return 0;
    });
    const Printed printed = saveOrder(2, true, 11, [](qint64 numped) {
        tests::exec(QStringLiteral(R"(
            insert into cadformapag (numped, parcela, forma, dtvencimento, valor, tipo)
            values (?, 1, rpad('CHEQUE ', 50, 'W'), '2026-04-15', 9999999.99, 1))"),
                    {numped});
    });
    QCOMPARE(printed.papers.size(), 1);
    QVERIFY(printed.papers.first().contains(QStringLiteral("CHEQUE WWW")));
    QVERIFY(printed.papers.first().contains(QStringLiteral("ANA LIMAWWW")));
    QVERIFY(reportTexts.filter(QStringLiteral("ANA LIMAWWW")).size() == 1);
}

TARVELO_TEST_MAIN(TestImpressosVendaProdutos)
#include "tst_impressosvendaprodutos.moc"
