// Sequences of documents that move the stock from more than one screen, each
// run through the code its screens run: after every step each product's
// physical stock is its opening figure plus what the documents kept for it
// account for, every order's rows hold what its lines allow, and both
// rebuilds from the documents, the physical and the fiscal, find every
// figure as it stands.
#include "tests/stock/stocksequence.h"

using namespace stocksequence;
using namespace Qt::StringLiterals;

class TestSequenciasEstoque : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        CurrentLogin.clear();
        CurrentUserCode.clear();
        tests::TestCase::cleanup();
    }
    void invariant_data();
    void invariant();
};

void TestSequenciasEstoque::invariant_data()
{
    QTest::addColumn<QStringList>("steps");
    // Physical/fiscal stock of every product at the end.
    QTest::addColumn<QString>("stock");

    const auto steps = [](const char *text) { return QString::fromLatin1(text).split(u' '); };
    const QString opening = u"1:5/10 2:20/20 10:0/0 20:5/5 30:100/100 40:0/0 50:0/0"_s;
    // An entry being typed is not the later update's: only once saved with all
    // its lines, which both figures then take, and its cancellation gives back.
    QTest::newRow("entrada_digitada_e_atualizada_depois")
        << steps("digita_4 atualiza_outra_estacao digita_6 salva_sem_atualizar atualiza_outra_estacao")
        << u"1:15/20 2:20/20 10:0/0 20:5/5 30:100/100 40:0/0 50:0/0"_s;
    QTest::newRow("entrada_digitada_atualizada_e_cancelada")
        << steps("digita_4 atualiza_outra_estacao digita_6 salva_sem_atualizar atualiza_outra_estacao "
                 "cancela_entrada")
        << opening;
    QTest::newRow("entrada_cancelada_na_digitacao")
        << steps("digita_4 atualiza_outra_estacao cancela_digitacao") << opening;
    // "Outras" with CFOP 5000 goes out, and its cancellation brings it back once.
    QTest::newRow("outras_cfop_5000") << steps("outras_5000") << u"1:5/10 2:20/17 10:0/0 20:5/5 30:100/100 40:0/0 50:0/0"_s;
    QTest::newRow("outras_cfop_5000_cancelada") << steps("outras_5000 cancela_nota") << opening;
    // A "nota a negociar" edited takes both figures by the difference.
    QTest::newRow("nota_a_negociar_editada")
        << steps("negociar_3 edita_para_5") << u"1:0/5 2:20/20 10:0/0 20:5/5 30:100/100 40:0/0 50:0/0"_s;
    QTest::newRow("nota_a_negociar_editada_e_cancelada") << steps("negociar_3 edita_para_5 cancela_nota") << opening;
    QTest::newRow("nota_a_negociar_trocada_de_produto")
        << steps("negociar_3 troca_para_2") << u"1:5/10 2:16/16 10:0/0 20:5/5 30:100/100 40:0/0 50:0/0"_s;
    // Its goods come back by the entry of their return, which puts them on
    // the shelf, and by the company's own entry invoice, which brings them
    // into the fiscal stock (the entry does not again).
    QTest::newRow("nota_a_negociar_retornada") << steps("negociar_3 retorno_da_negociada") << opening;
    QTest::newRow("nota_a_negociar_trocada_e_cancelada")
        << steps("negociar_3 troca_para_2 cancela_nota") << opening;
    // The five tops assembled serve the first lot only: 5 tops to make for it,
    // 10 for the second; the tops leave the stock when the first starts.
    QTest::newRow("lotes_gerados_antes_de_iniciar")
        << steps("lote_1 lote_2 inicia_1 inicia_2 finaliza_1 finaliza_2")
        << u"1:5/10 2:20/20 10:20/20 20:0/5 30:92.5/100 40:0/0 50:0/0"_s;
    QTest::newRow("lote_iniciado_antes_do_outro")
        << steps("lote_1 inicia_1 lote_2 inicia_2") << u"1:5/10 2:20/20 10:0/0 20:0/5 30:92.5/100 40:0/0 50:0/0"_s;
    // An exchange takes goods of a sale back onto the shelf; a warranty
    // return only records them. The exchange's credit keeps the sale from
    // being cancelled, so the stock stays as the exchange left it.
    QTest::newRow("venda_trocada")
        << steps("venda_3 troca_2 garantia_1") << u"1:4/10 2:20/20 10:0/0 20:5/5 30:100/100 40:0/0 50:0/0"_s;
    QTest::newRow("venda_trocada_nao_cancelada")
        << steps("venda_3 troca_2 cancela_venda_recusada") << u"1:4/10 2:20/20 10:0/0 20:5/5 30:100/100 40:0/0 50:0/0"_s;
    // An exchange still being typed and a warranty return, both on order 0,
    // have given nothing back: the order saved again or billed still takes
    // all its lines.
    QTest::newRow("troca_em_digitacao_salva_de_novo")
        << steps("venda_3 troca_em_digitacao salva_de_novo")
        << u"1:2/10 2:20/20 10:0/0 20:5/5 30:100/100 40:0/0 50:0/0"_s;
    QTest::newRow("garantia_com_baixa_na_gravacao_salva_de_novo")
        << steps("estoque_na_venda pedido_3 garantia_1 salva_de_novo")
        << u"1:2/10 2:20/20 10:0/0 20:5/5 30:100/100 40:0/0 50:0/0"_s;
    QTest::newRow("troca_em_digitacao_e_garantia_faturadas")
        << steps("pedido_3 troca_em_digitacao garantia_1 fatura_de_novo")
        << u"1:2/10 2:20/20 10:0/0 20:5/5 30:100/100 40:0/0 50:0/0"_s;
    // The used goods of an exchange the billing nets go on the shelf, off it
    // again when the billing is reversed, and back when it is billed again.
    QTest::newRow("usado_abatido_no_faturamento")
        << steps("usado_na_venda venda_3") << u"1:2/10 2:21/20 10:0/0 20:5/5 30:100/100 40:0/0 50:0/0"_s;
    // An entry saved without its stock update has moved neither figure.
    QTest::newRow("entrada_salva_sem_atualizar") << steps("digita_4 digita_6 salva_sem_atualizar") << opening;
    // An invoice of the company's own with an entry CFOP brings its goods
    // into the fiscal stock, and its cancellation takes them out again.
    QTest::newRow("nota_propria_de_entrada")
        << steps("entrada_1102") << u"1:5/10 2:20/23 10:0/0 20:5/5 30:100/100 40:0/0 50:0/0"_s;
    QTest::newRow("nota_propria_de_entrada_cancelada") << steps("entrada_1102 cancela_nota") << opening;
    // While the billing lowers the stock, an order saved and not billed, or
    // billed and reversed, has taken nothing; the service's line never moves it.
    QTest::newRow("pedido_sem_faturar") << steps("pedido_3") << opening;
    QTest::newRow("venda_estornada") << steps("venda_3 estorna_venda") << opening;
    QTest::newRow("venda_estornada_e_cancelada") << steps("venda_3 estorna_venda cancela_venda") << opening;
    // While the Save lowers it, the order has taken its goods once saved, and
    // its billing and the billing's reversal move nothing.
    QTest::newRow("baixa_na_gravacao")
        << steps("estoque_na_venda pedido_3") << u"1:2/10 2:20/20 10:0/0 20:5/5 30:100/100 40:0/0 50:0/0"_s;
    QTest::newRow("baixa_na_gravacao_faturada_e_estornada")
        << steps("estoque_na_venda pedido_3 fatura_de_novo estorna_venda")
        << u"1:2/10 2:20/20 10:0/0 20:5/5 30:100/100 40:0/0 50:0/0"_s;
    // A line of the saved order launched as an exchange on its reload: the
    // three rings the Save took come back, with three more; the cancellation
    // gives back what the order's rows still hold.
    QTest::newRow("baixa_na_gravacao_troca_no_pedido_recarregado")
        << steps("estoque_na_venda pedido_3 troca_no_pedido")
        << u"1:8/10 2:20/20 10:0/0 20:5/5 30:100/100 40:0/0 50:0/0"_s;
    QTest::newRow("baixa_na_gravacao_troca_no_pedido_cancelado")
        << steps("estoque_na_venda pedido_3 troca_no_pedido cancela_venda") << opening;
    // The same on an order the billing lowered: the Save takes the change
    // since the billing as the billing's own rows, which its reversal gives
    // back and billing again takes anew.
    QTest::newRow("faturada_troca_no_pedido_recarregado")
        << steps("venda_3 troca_no_pedido") << u"1:8/10 2:20/20 10:0/0 20:5/5 30:100/100 40:0/0 50:0/0"_s;
    QTest::newRow("faturada_troca_no_pedido_estornada_e_faturada_de_novo")
        << steps("venda_3 troca_no_pedido estorna_venda fatura_de_novo")
        << u"1:8/10 2:20/20 10:0/0 20:5/5 30:100/100 40:0/0 50:0/0"_s;
    QTest::newRow("faturada_troca_no_pedido_estornada") << steps("venda_3 troca_no_pedido estorna_venda")
                                                         << opening;
    QTest::newRow("baixa_na_gravacao_cancelada") << steps("estoque_na_venda pedido_3 cancela_venda") << opening;
    // An invoiced order withdrawn gives back what its billing took; its
    // invoice keeps the fiscal stock it took. Exchanged first, it is not
    // withdrawn while the exchange's credit stands.
    QTest::newRow("venda_com_nota_retirada")
        << steps("venda_3 nota_da_venda retira_venda_com_nota")
        << u"1:5/7 2:20/20 10:0/0 20:5/5 30:100/100 40:0/-1 50:0/0"_s;
    QTest::newRow("venda_com_nota_trocada_nao_retirada")
        << steps("venda_3 nota_da_venda troca_2 retira_venda_com_nota_recusada")
        << u"1:4/7 2:20/20 10:0/0 20:5/5 30:100/100 40:0/-1 50:0/0"_s;
    // An order saved again after an exchange keeps what the exchange gave
    // back, however the stock option stood when it was billed.
    QTest::newRow("baixa_na_gravacao_trocada_e_salva_de_novo")
        << steps("estoque_na_venda pedido_3 fatura_de_novo troca_2 salva_de_novo")
        << u"1:4/10 2:20/20 10:0/0 20:5/5 30:100/100 40:0/0 50:0/0"_s;
    QTest::newRow("faturada_trocada_e_salva_de_novo_com_baixa_na_gravacao")
        << steps("venda_3 troca_2 estoque_na_venda salva_de_novo")
        << u"1:4/10 2:20/20 10:0/0 20:5/5 30:100/100 40:0/0 50:0/0"_s;
    QTest::newRow("faturada_trocada_e_salva_de_novo") << steps("venda_3 troca_2 salva_de_novo")
                                                      << u"1:4/10 2:20/20 10:0/0 20:5/5 30:100/100 40:0/0 50:0/0"_s;
    // The edit window lowers an external order's line it puts in, while the
    // order's Save did not (the stock option says the billing lowers it):
    // the rebuild counts what the order's rows took.
    QTest::newRow("externo_com_linha_da_edicao")
        << steps("pedido_3 externo edicao_insere_anel") << u"1:4/10 2:20/20 10:0/0 20:5/5 30:100/100 40:0/0 50:0/0"_s;
    // A billed order holds its lines' stock when the edit window puts a
    // line in or takes one out and is left without a Save, while the billing
    // lowers the stock as while the Save does.
    QTest::newRow("faturada_edicao_insere")
        << steps("venda_3 edicao_insere_anel") << u"1:1/10 2:20/20 10:0/0 20:5/5 30:100/100 40:0/0 50:0/0"_s;
    QTest::newRow("faturada_edicao_insere_com_baixa_na_gravacao")
        << steps("venda_3 estoque_na_venda edicao_insere_anel")
        << u"1:1/10 2:20/20 10:0/0 20:5/5 30:100/100 40:0/0 50:0/0"_s;
    QTest::newRow("externo_com_linha_da_edicao_faturado_e_estornado")
        << steps("pedido_3 externo edicao_insere_anel fatura_de_novo estorna_venda")
        << u"1:4/10 2:20/20 10:0/0 20:5/5 30:100/100 40:0/0 50:0/0"_s;
    // An external sale takes its goods at its Save and is billed then: its
    // billing reversed and made again at the cash desk takes none of them a
    // second time.
    QTest::newRow("externa_estornada_e_faturada_de_novo")
        << steps("externa_3 estorna_venda fatura_de_novo") << u"1:2/10 2:20/20 10:0/0 20:5/5 30:100/100 40:0/0 50:0/0"_s;
    // While the Save lowers the stock, an order of the product sales form
    // kept open, or of the sales order screen saved while the billing lowered
    // it, has taken nothing when the cash desk bills it: the billing takes its
    // goods, as its own rows, which its reversal gives back; a Save after the
    // billing takes nothing again, and the cancellation gives back what the
    // billing took. (A billing that took nothing here would let such goods
    // leave the shop still counted.)
    QTest::newRow("aberta_com_baixa_na_gravacao_faturada")
        << steps("estoque_na_venda aberta_3 fatura_de_novo")
        << u"1:2/10 2:20/20 10:0/0 20:5/5 30:100/100 40:0/0 50:0/0"_s;
    QTest::newRow("aberta_com_baixa_na_gravacao_faturada_salva_e_estornada")
        << steps("estoque_na_venda aberta_3 fatura_de_novo salva_de_novo estorna_venda") << opening;
    QTest::newRow("aberta_com_baixa_na_gravacao_faturada_e_cancelada")
        << steps("estoque_na_venda aberta_3 fatura_de_novo cancela_venda") << opening;
    QTest::newRow("sem_baixa_faturada_depois_de_mudar_a_opcao")
        << steps("pedido_3 estoque_na_venda fatura_de_novo")
        << u"1:2/10 2:20/20 10:0/0 20:5/5 30:100/100 40:0/0 50:0/0"_s;
    // Nor does the billing of an order whose Save took its goods while the
    // Save lowered the stock, the option changed since.
    QTest::newRow("baixa_na_gravacao_faturada_depois_de_mudar_a_opcao")
        << steps("estoque_na_venda pedido_3 baixa_no_caixa fatura_de_novo")
        << u"1:2/10 2:20/20 10:0/0 20:5/5 30:100/100 40:0/0 50:0/0"_s;
    // A line the order edit window takes out, while the billing lowers the
    // stock, gives back what the order's rows took of it: taken by a Save
    // before the option changed, or by the billing less what an exchange of
    // it gave back already.
    QTest::newRow("baixa_na_gravacao_edicao_exclui_depois_de_mudar_a_opcao")
        << steps("estoque_na_venda pedido_3 baixa_no_caixa edicao_exclui_anel") << opening;
    QTest::newRow("faturada_trocada_edicao_exclui_e_salva_de_novo")
        << steps("venda_3 troca_2 edicao_exclui_anel salva_de_novo") << opening;
    // While the Save lowers the stock, a line the order edit window takes out
    // of an order nothing took (saved while the billing lowered it) gives
    // nothing back; one beside a line the window itself put in leaves that
    // line's ring taken; a line launched with a negative quantity that never
    // came back is not taken off the shelf either.
    QTest::newRow("sem_baixa_edicao_exclui_com_baixa_na_gravacao")
        << steps("pedido_3 estoque_na_venda edicao_exclui_anel") << opening;
    QTest::newRow("sem_baixa_edicao_insere_e_exclui_outra_com_baixa_na_gravacao")
        << steps("pedido_3 estoque_na_venda edicao_insere_anel edicao_exclui_anel")
        << u"1:4/10 2:20/20 10:0/0 20:5/5 30:100/100 40:0/0 50:0/0"_s;
    QTest::newRow("sem_baixa_troca_no_pedido_edicao_exclui_com_baixa_na_gravacao")
        << steps("pedido_3 troca_no_pedido estoque_na_venda edicao_exclui_anel") << opening;
    // What it gives back of goods the billing took goes back as the
    // billing's: the reversal of the billing gives back nothing again.
    QTest::newRow("faturada_edicao_exclui_com_baixa_na_gravacao_e_estornada")
        << steps("venda_3 estoque_na_venda edicao_exclui_anel estorna_venda") << opening;
    // Likewise what a Save gives back of goods the billing took: a line taken
    // out of a billed order and the order saved while the Save lowers the
    // stock, then the billing reversed.
    QTest::newRow("faturada_linha_tirada_com_baixa_na_gravacao_e_estornada")
        << steps("venda_3 estoque_na_venda tira_aneis_e_salva estorna_venda") << opening;
    // An order whose rings' line came back as an exchange while the Save
    // lowered the stock, the line then taken out while the billing lowers
    // it: the Save takes the rings again as the Save's, which the reversal
    // of the billing leaves taken.
    QTest::newRow("troca_no_pedido_com_baixa_na_gravacao_tirada_faturada_e_estornada")
        << steps("estoque_na_venda pedido_3 troca_no_pedido baixa_no_caixa tira_aneis_e_salva fatura_de_novo "
                 "estorna_venda")
        << opening;
    // A service taken back by an exchange has no stock to come back to.
    QTest::newRow("conserto_trocado") << steps("estoque_na_venda venda_3 troca_conserto salva_de_novo")
                                      << u"1:2/10 2:20/20 10:0/0 20:5/5 30:100/100 40:0/0 50:0/0"_s;
    // A fixed asset is received and sold with its rows, and neither moves its
    // stock, nor does the rebuild.
    QTest::newRow("imobilizado_recebido_e_vendido")
        << steps("balcao_recebido balcao_vendido") << u"1:4/10 2:20/20 10:0/0 20:5/5 30:100/100 40:0/0 50:0/0"_s;
    // Goods of a "nota a negociar" partly back: both figures rise by what came
    // back, whether the stock is updated at the Save or later.
    QTest::newRow("nota_a_negociar_retornada_em_parte")
        << steps("negociar_3 retorno_parcial") << u"1:3/8 2:20/20 10:0/0 20:5/5 30:100/100 40:0/0 50:0/0"_s;
    QTest::newRow("nota_a_negociar_retornada_em_parte_atualizada_depois")
        << steps("negociar_3 retorno_parcial_sem_atualizar atualiza_outra_estacao")
        << u"1:3/8 2:20/20 10:0/0 20:5/5 30:100/100 40:0/0 50:0/0"_s;
    // A product turned into one for resale, or out of it, after its
    // documents: the rebuilds count what each of them moved, and undone they
    // give back exactly that (the ring, out of resale now, gets its three
    // back; the repair, for resale now, nothing).
    QTest::newRow("conserto_passa_a_revenda_depois_da_venda")
        << steps("venda_3 revenda_40 cancela_venda") << opening;
    QTest::newRow("anel_sai_da_revenda_depois_da_venda") << steps("venda_3 revenda_1 cancela_venda") << opening;
    QTest::newRow("balcao_passa_a_revenda_depois_da_entrada")
        << steps("balcao_recebido revenda_50 cancela_entrada") << opening;
    QTest::newRow("anel_sai_da_revenda_depois_da_nota_a_negociar")
        << steps("negociar_3 revenda_1 edita_para_5 cancela_nota") << opening;
    QTest::newRow("brinco_usado_sai_da_revenda_depois_do_faturamento")
        << steps("usado_na_venda venda_3 revenda_2 estorna_venda") << opening;
    QTest::newRow("usado_abatido_estornado_e_faturado_de_novo")
        << steps("usado_na_venda venda_3 estorna_venda fatura_de_novo")
        << u"1:2/10 2:21/20 10:0/0 20:5/5 30:100/100 40:0/0 50:0/0"_s;
}

void TestSequenciasEstoque::invariant()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, stock);
    seed();
    if (QTest::currentTestFailed())
        return;
    Desk desk;
    for (const QString &name : std::as_const(steps)) {
        desk.step(name);
        if (QTest::currentTestFailed())
            return;
        for (const int p : kProducts)
            QVERIFY2(qFuzzyCompare(1 + number(u"select qtestoque from cadprod where codprod = ?"_s, {p}),
                                   1 + accounted(p)),
                     qPrintable(u"produto %1 depois de %2: estoque %3, documentos %4"_s.arg(p).arg(
                         name, QString::number(number(u"select qtestoque from cadprod where codprod = ?"_s, {p})),
                         QString::number(accounted(p)))));
        const QString outside = ordersOutOfBounds();
        QVERIFY2(outside.isEmpty(), qPrintable(u"depois de %1: %2"_s.arg(name, outside)));
        // The rebuilds from the documents find every figure as it is.
        const QString before = figures();
        QVERIFY2(recalculation::rebuildPhysical() == 0 && recalculation::rebuildFiscal() == 0,
                 qPrintable(u"recálculo depois de %1: %2 -> %3"_s.arg(name, before, figures())));
    }
    QCOMPARE(figures(), stock);
}

TARVELO_TEST_MAIN(TestSequenciasEstoque)
#include "tst_sequenciasestoque.moc"
