#pragma once

#include "tests/support/seed.h"
#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "stock/receipt/tfrmentmercadoria.h"

// The shop the goods-receipt tests buy for: a purchase account, two
// suppliers and the company as its own supplier, an entry CFOP, a resale
// product with fiscal stock 10 at cost 5, a product the receipt takes
// without moving its stock ('I') and a service ('N'); user 1 (JOAO) whose
// profile may move the stock at the save.
namespace receiptfixture {

inline void seed(const QString &stockRight = QStringLiteral("S"))
{
    tests::truncate({QStringLiteral("nfentradas"), QStringLiteral("nfentradasitens"), QStringLiteral("extratoitens"),
                     QStringLiteral("cadprod"), QStringLiteral("cadfornec"), QStringLiteral("cadcfop"),
                     QStringLiteral("cadcontagerencial"), QStringLiteral("nfsaidas"),
                     QStringLiteral("nfsaidasitens"), QStringLiteral("cadcliente"), QStringLiteral("cadempresa"),
                     QStringLiteral("cadperfil"), QStringLiteral("cadusuario")});
    tests::seedCompany(1, QStringLiteral("LOJA"));
    tests::exec(QStringLiteral("update cadempresa set regrecolhimento = '1'"));
    tests::seedProfile(1, QStringLiteral("ESTOQUE"),
                       stockRight == u"S" ? QStringList{QStringLiteral("AtualEstEntMerc")} : QStringList{});
    tests::seedUser(1, QStringLiteral("JOAO"), {});
    tests::exec(QStringLiteral(R"(
        update cadparametos
        set contcompramercadoria = 50, TipoPesqPedido = 'INTERNO', codFornec_empresa = 99, numnota = 500,
            SeloFiscal = 7000, serienf = '1', numformulario = 3, ObsFixaNF = 'OBS FIXA',
            CFOPNotaNegociarDentro = 5917, CFOPNotaNegociarFora = 6917,
            CFOPRetornoNotaNegociarDentro = 1917, CFOPRetornoNotaNegociarFora = 2917)"));
    tests::exec(QStringLiteral("insert into cadcontagerencial (codconta, descricao) values "
                               "(50, 'COMPRA DE MERCADORIAS')"));
    tests::exec(QStringLiteral(R"(
        insert into cadfornec (codfornec, fornecedor, fantasia, cgc)
        values (12, 'DISTRIBUIDORA SUL LTDA', 'SUL', '11.222.333/0001-44'),
               (13, 'ATACADO NORTE SA', 'NORTE', '55.666.777/0001-88'),
               (99, 'NOSSA LOJA LTDA', 'LOJA', '00.000.000/0001-00'))"));
    tests::exec(QStringLiteral(R"(
        insert into cadcfop (cfop, Descricao, tipo)
        values (1102, 'COMPRA PARA COMERCIALIZACAO', 'E'), (1917, 'RETORNO DE CONSIGNACAO', 'E'),
               (5102, 'VENDA DE MERCADORIA', 'S'))"));
    tests::exec(QStringLiteral(R"(
        insert into cadprod (codprod, descricao, und, revenda, qtestoque, quota, custocont, ean13, codfabricante,
                             Referencia)
        values (1, 'ANEL PRATA', 'UN', 'S', 5, 10, 5, '7890000000011', 'FAB-1', 'AN1'),
               (2, 'CAIXA PRESENTE', 'UN', 'I', 3, 0, 2, '7890000000028', 'FAB-2', 'CX2'),
               (3, 'CONSERTO', 'SV', 'N', 0, 0, 0, null, 'FAB-3', 'SV3'))"));
    CurrentLogin = QStringLiteral("JOAO");
    CurrentUserCode = QStringLiteral("1");
}

inline void clear()
{
    CurrentLogin.clear();
    CurrentUserCode.clear();
}

// A new receipt of DISTRIBUIDORA SUL's (12) note 900, series 1: its header
// typed as the clerk does.
inline void typeHeader(TfrmEntMercadoria &w)
{
    w.btnNovo->click();
    type(w.edtCodFornec, QStringLiteral("12"));
    w.edtCodFornecExit();
    type(w.edtNumNota, QStringLiteral("900"));
    w.edtNumNotaExit();
    type(w.edtSerie, QStringLiteral("1"));
}

inline double number(const QString &sql, const QVariantList &values = {})
{
    return tests::scalar(sql, values).toDouble();
}

} // namespace receiptfixture
