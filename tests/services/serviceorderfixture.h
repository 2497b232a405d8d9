#pragma once

#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "app/tfrmpincipal.h"
#include "services/serviceorders/tfrmservicosnq.h"

#include <QComboBox>
#include <QLineEdit>

// The workshop the service order tests take orders in: a gold value of
// 300,00 a gram, a plating service priced by gold, one priced by its own
// price, a product out of line, customers with and without credit, and the
// administrator logged in with the employee 7.
namespace serviceorderfixture {

inline void seed()
{
    tests::truncate({QStringLiteral("pedido"), QStringLiteral("pedidoitens"),
                     QStringLiteral("extratoitens"), QStringLiteral("contasreceber"),
                     QStringLiteral("cadcliente"), QStringLiteral("cadprod"),
                     QStringLiteral("cadfunc"), QStringLiteral("cadmoeda"),
                     QStringLiteral("liberacoes"), QStringLiteral("situacao")});
    tests::exec(QStringLiteral("insert into cadfunc (codfunc, nome) values (7, 'MARIA BALCAO')"));
    tests::exec(QStringLiteral("update cadusuario set CodFunc = 7 where codusur = 1"));
    tests::exec(QStringLiteral(R"(
        insert into cadcliente (codcli, cliente, fantasia, limcred, Bloqueado, Ativo)
        values (1, 'CONSUMIDOR', 'CONSUMIDOR', 0, 'N', 'S'),
               (10, 'JOSÉ D''ÁVILA', 'ZE JOIAS', 0, 'N', 'S'),
               (11, 'ANA LIMA', 'ANA', 1000, 'N', 'S'),
               (12, 'LOJA 123 CENTRO', 'CENTRO', 0, 'N', 'S'))"));
    tests::exec(QStringLiteral(R"(
        insert into cadmoeda (codmoeda, moeda, tipo)
        values (1, 'DINHEIRO', 'D'), (2, 'CHEQUE', 'CH'), (3, 'PROMISSORIA', 'PR'))"));
    tests::exec(QStringLiteral(R"(
        insert into cadprod (codprod, Referencia, descricao, und, revenda, qtestoque, vendaemouro,
                             punit, indbanho, indmaodeobra, excluido, foradelinha, materiaprima)
        values (1, 'SE0001', 'BANHO DE OURO', 'GR', 'N', 0, 'S', 0, 0.01, 0.005, 'N', 'N', 'N'),
               (2, 'SE0002', 'SOLDA', 'GR', 'N', 5, 'N', 0.35, 0.01, 0.005, 'N', 'N', 'N'),
               (3, 'SE0003', 'BANHO ANTIGO', 'GR', 'N', 0, 'S', 0, 0.02, 0.01, 'N', 'S', 'N'),
               (4, 'SE0004', 'BANHO EXCLUIDO', 'GR', 'N', 0, 'S', 0, 0.02, 0.01, 'S', 'N', 'N'),
               (5, 'MP0005', 'SOLDA EM BARRA', 'GR', 'N', 3, 'N', 1, 0, 0, 'N', 'N', 'S'))"));
    tests::exec(QStringLiteral(R"(
        update cadparametos
        set VerEstoque = 'N', VendeCliAtraso = 'S', UsaLimCred = 'S', CodCliConsumidor = 1,
            vlourocompra = 300, fotos = '')"));
    CurrentLogin = QStringLiteral("JOAO");
    CurrentUserCode = QStringLiteral("1");
    CurrentAlteraCompra = QStringLiteral("S");
    CurrentProfileCode = QStringLiteral("1");
    CodLoteAtual = QStringLiteral("0");
    CodFuncLoteAtual = QStringLiteral("0");
}

inline void clear()
{
    ClearLoginContext();
    CodLoteAtual = QStringLiteral("0");
    CodFuncLoteAtual = QStringLiteral("0");
}

inline void setParameter(const char *column, const QVariant &value)
{
    // Column names cannot be bound; these come from the tests themselves.
    tests::exec(QStringLiteral("update cadparametos set %1 = ?").arg(QLatin1String(column)), {value});
}

// New, and the customer typed and left.
inline void newOrder(TfrmServicosNQ &w, const QString &codcli = {})
{
    w.sbNovo->click();
    if (!codcli.isEmpty()) {
        type(w.dbedtCodCli, codcli);
        w.dbedtCodCliExit();
    }
}

// A line as the clerk types it: the product and its service type, the entry
// and exit weights and the labour index, each field left in turn.
inline void typeLine(TfrmServicosNQ &w, const QString &reference, const QString &entry,
                     const QString &exit = {}, const QString &labour = {},
                     const QString &kind = QStringLiteral("ANEIS"))
{
    type(w.edtCodProd, reference);
    w.edtCodProdExit();
    w.cbxTipoServico->setCurrentText(kind);
    type(w.edtKgEntrada, entry);
    w.edtKgEntradaExit();
    if (!exit.isEmpty()) {
        type(w.edtKgSaida, exit);
        w.edtKgSaidaExit();
    }
    if (!labour.isEmpty()) {
        w.edtMObraEnter();
        type(w.edtMObra, labour);
        w.edtMObraExit();
    }
}

inline void insertLine(TfrmServicosNQ &w, const QString &reference, const QString &entry,
                       const QString &exit = {}, const QString &labour = {},
                       const QString &kind = QStringLiteral("ANEIS"))
{
    typeLine(w, reference, entry, exit, labour, kind);
    w.sbInserirClick();
}

// Save of an order with lines, whose printout opens in its preview; the
// preview is closed unprinted.
inline void expectPreview()
{
    tests::dialogs().onModal(QStringLiteral("platform::PrintPreview"), [](QDialog *) { return 0; });
}

inline void save(TfrmServicosNQ &w)
{
    expectPreview();
    w.sbSalvarClick();
}

inline QString lines(qint64 numped)
{
    return tests::scalar(QStringLiteral(R"(
        select group_concat(concat_ws('|', codprod, codcli, indice, indmaodeobra, indbanho,
                                      kgentrada, kgsaida, punit, vlliq, vendaemouro, tiposervico,
                                      ifnull(obs, '-'), status,
                                      concat(CKouro, CKprata, CKvsimples, CKvci, CKverde, CKrose))
                            order by coditem separator ' / ')
        from pedidoitens where numped = ?)"),
                         {numped})
        .toString();
}

inline QString header(qint64 numped)
{
    return tests::scalar(QStringLiteral(R"(
        select concat_ws('|', ifnull(vltotal, '-'), ifnull(vlliquido, '-'), ifnull(status, '-'),
                         codcli, indice, ifnull(obs1, '-'))
        from pedido where numped = ?)"),
                         {numped})
        .toString();
}

} // namespace serviceorderfixture
