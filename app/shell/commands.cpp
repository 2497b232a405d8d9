/*
 * Binds a fixed table of commands to an action list and to the main menu, and decides when they
 * are enabled and what a click does. defineCommands gives every table row an action whose state
 * combines window availability with the user's rights; buildMainMenu then walks a static tree and
 * hangs those actions, or items of their own, on the bar. Clicks that open a window go through
 * runCommand or runHandler, which test what can change between clicks. Actions should be defined
 * before the menu is built, because menu items copy captions and enabled states from them.
 */
#include "app/shell/commands.h"
#include "app/windownames.h"

#include "app/actionlist.h"
#include "app/logincontext.h"
#include "app/tfrmpincipal.h"
#include "platform/application.h"
#include "platform/data/query.h"
#include "platform/dialogs.h"
#include "platform/windowregistry.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProxyStyle>
#include <QScreen>
#include <QStyleOptionMenuItem>

#include <algorithm>

namespace shell {

namespace {

// The commands, by category, in the order of the action list. The rights
// column is normally the action's own name; seven read another column, and
// the commands without one have no update rule.
constexpr Command kCommands[] = {
    // Cadastros
    {u"CadFuncionario", Category::Cadastros, u"Cadastro de Funcionários",
     windows::TfrmCadastroDeFuncionarios, u"CadFuncionario"},
    {u"CadEmpresa", Category::Cadastros, u"Cadastro da Empresa", windows::TfrmCadastroEmpresa,
     u"CadEmpresa"},
    {u"CadProduto", Category::Cadastros, u"Produtos", windows::TfrmCustos, u"CadProduto"},
    {u"CadDepartamento", Category::Cadastros, u"Cadastro de Departamento",
     windows::TfrmCadastroDepartamento, u"CadDepartamento"},
    {u"CadForncedor", Category::Cadastros, u"Fornecedores", windows::TfrmCadastroFornecedores,
     u"CadForncedor"},
    {u"CadCliente", Category::Cadastros, u"Clientes", windows::TfrmCadastroClientes, u"CadClient"},
    {u"CadGrupoConta", Category::Cadastros, u"Cadastro de Grupo de Contas",
     windows::TfrmCadastoGrupoContas, u"CadGrupoConta"},
    {u"CadContaGerencial", Category::Cadastros, u"Cadastro de Contas Gerenciais",
     windows::TfrmCadastroContaGerencial, u"CadContaGerencial"},
    {u"CadMoedas", Category::Cadastros, u"Cadastro de Moedas", windows::TfrmCadastroMoeda, u"CadMoedas"},
    {u"CadUsuario", Category::Cadastros, u"Cadastro de Usuários", windows::TfrmCadastroUsuario,
     u"CadUsuario"},
    {u"CadPerfil", Category::Cadastros, u"Cadastro de Perfis", windows::TfrmCadPerfil, u"CadPerfil"},
    {u"CadBanco", Category::Cadastros, u"Cadastro de Bancos", windows::TfrmCadastroBanco, u"CadBanco"},
    {u"CadAgenda", Category::Cadastros, u"Cadastro de Agenda", windows::TfrmAgendamento, u"CadAgenda"},
    {u"CadParametro", Category::Cadastros, u"Cadastro de Parâmetros", windows::TfrmParametros,
     u"CadParametro"},
    {u"CadSecao", Category::Cadastros, u"Cadastro de Seção", windows::TfrmCadSecao, u"CadSecao"},
    {u"CadLayout", Category::Cadastros, u"Cadastro de Layout NF", windows::TfrmLayoutNF, u"CadLayout"},
    {u"CadMateriaPrima", Category::Cadastros, u"Cadastro de Matéria-Prima", windows::TfrmCadMateriaPrima,
     u"CadMateriaPrima"},
    {u"CadProdInacabado", Category::Cadastros, u"Cadastro de Produto Inacabado",
     windows::TfrmCadProdInacabado, u"CadProdInacabado"},
    {u"CadMontagemProduto", Category::Cadastros, u"Montagem de Produtos", windows::TfrmMotagemProdutos,
     u"CadMontagemProduto", Gate::OldAssemblyModel},
    {u"CadMontProdInacabado", Category::Cadastros, u"Montagem do Produto Inacabado",
     windows::TfrmMontagemProdInacabado, u"CadMontProdInacabado", Gate::OldAssemblyModel},
    {u"CadChqProprio", Category::Cadastros, u"Cadastro de Cheques Próprios",
     windows::TfrmCadastroChequeProprio, u"CadChqProprio"},
    {u"CadContContabil", Category::Cadastros, u"Cadastro de Conta Contábil",
     windows::TfrmCadContaContabil, u"CadContContabil"},
    {u"CadLote", Category::Cadastros, u"Cadastro de Carregamentos", windows::TfrmCadLote, u"CadLote"},
    {u"CadNovaMontProdFinal", Category::Cadastros, u"Nova Montagem de Produto Final",
     windows::TfrmNovaMontProdutos, u"CadNovaMontProdFinal", Gate::NewAssemblyModel},
    {u"CadNovaMontProdInacabado", Category::Cadastros, u"Nova Montagem de Produto Inacabado",
     windows::TfrmNovaMontProdInacabados, u"CadNovaMontProdInacabado", Gate::NewAssemblyModel},
    {u"CadCorrentista", Category::Cadastros, u"Cadastro de Correntista", windows::TfrmCadCorrentista,
     u"CadCorrentista"},
    {u"CadRamosAtiv", Category::Cadastros, u"Cadastro de Ramos de Atividade", windows::TfrmCadRamosAtiv,
     u"CadRamosAtiv"},
    {u"CadSubSecao", Category::Cadastros, u"Cadastro de Sub-Seção", windows::TfrmCadSubSecao, {}},
    {u"CadReparticao", Category::Cadastros, u"Cadastro de Repartição", windows::TfrmCadReparticao,
     u"CadReparticao"},
    // Operações
    {u"OpIncVale", Category::Operacoes, u"Inclusão de Vales", windows::TfrmInclusaoVale, u"OpIncVale"},
    {u"OpBaixaVale", Category::Operacoes, u"Baixa de Vales", windows::TfrmBaixaVales, u"OpBaixaVale"},
    {u"OpVendas", Category::Operacoes, u"Vendas", windows::TfrmVendas, u"OpVendas"},
    {u"OpCalculoCustos", Category::Operacoes, u"Cálculo de Custos", windows::TfrmCalculoDeCustos,
     u"OpCalculoCustos"},
    {u"OpCaixa", Category::Operacoes, u"Caixa", windows::TfrmFaturamento, u"OpCaixa"},
    {u"OpConsultComissao", Category::Operacoes, u"Consulta de Comissão", windows::TfrmFormularioComissao,
     u"OpConsultComissao"},
    {u"OpControleCartoes", Category::Operacoes, u"Controle de Cartões de Créditos",
     windows::TfrmControleCartoes, u"OpControleCartoes"},
    {u"OpIncContasPagar", Category::Operacoes, u"Inclusão de Contas a Pagar",
     windows::TfrmCadastroContasAPagar, u"OpIncContasPagar"},
    {u"OpRecebimentos", Category::Operacoes, u"Recebimentos de Títulos em Aberto",
     windows::TfrmRecebimentoCaixa, u"OpRecebimentos"},
    {u"OpCancPed", Category::Operacoes, u"Cancelamento de Pedidos", windows::TfrmCancelPedidos,
     u"OpCancPed"},
    {u"OpPedidos", Category::Operacoes, u"Relação de Pedidos", windows::TfrmConsultaPedidos, u"OpPedidos",
     Gate::PriceRelease},
    {u"OpPedFunc", Category::Operacoes, u"Pedidos  Funcionários", windows::TfrmVendaFunc, u"OpPedFunc"},
    {u"OpEntMerc", Category::Operacoes, u"Entrada de Mercadorias", windows::TfrmEntMercadoria,
     u"OpEntMerc"},
    {u"OpVendaProdutos", Category::Operacoes, u"Vendas de Produtos", windows::TfrmVendasNQ,
     u"OpVendaProdutos", Gate::PriceRelease},
    {u"OpRelInventario", Category::Operacoes, u"Relação de Invetário", windows::TfrmRelInventario,
     u"OpRelInventario"},
    {u"OpGerIinventario", Category::Operacoes, u"Gerar Inventário", windows::TfrmGeraInventario,
     u"OpGerIinventario"},
    {u"OpDigInventario", Category::Operacoes, u"Digitação do Inventário",
     windows::TfrmDigitacaoInventario, u"OpDigInventario"},
    {u"OpRelContagem", Category::Operacoes, u"Relação de Contagem",
     windows::TfrmRelacaoContagemInventario, u"OpRelContagem"},
    {u"OpAtualizaInventario", Category::Operacoes, u"Atualiza Inventário",
     windows::TfrmAtualizaInventario, u"OpAtualizaInventario"},
    {u"OpFolhaPagamento", Category::Operacoes, u"Folha de Pagamento", windows::TfrmFolhaPgto,
     u"OpFolhaPagamento"},
    {u"OpAtualizaNFEntrada", Category::Operacoes, u"Atualização de Estoque - Nota de Entrada",
     windows::TfrmAtualizaNFEntrada, u"OpAtualizaNFEntrada"},
    {u"OpCancelamentoNFEntrada", Category::Operacoes, u"Cancelamento de Nota Fiscal de Entrada",
     windows::TfrmCancelaNFEntrada, u"OpCancelamentoNFEntrada"},
    {u"OpGeraNotaFiscal", Category::Operacoes, u"Gera Nota Fiscal", windows::TfrmGeraNotaFiscal,
     u"OpGeraNotaFiscal"},
    {u"OpGeraDIEF", Category::Operacoes, u"Gerador DIEF", windows::TfrmGerarDIEF, u"OpGeraDIEF"},
    {u"OpDigBlocoSerieD", Category::Operacoes, u"Digitação do Bloco Série \"D\"",
     windows::TfrmDigitacaoBlocoSerieD, u"OpDigBlocoSerieD"},
    {u"OpLancAvulsoCReceber", Category::Operacoes, u"Lancamento Avulso de Contas a Receber",
     windows::TfrmLancamentoAvulsoContasReceber, u"OpLancamentoAvulsoContasReceber"},
    {u"OpEmissaoNfe", Category::Operacoes, u"Emissão da NF-e", windows::TfrmEmissaoNfe, u"OpEmissaoNfe"},
    {u"OpGeraArqNFe", Category::Operacoes, u"Gerar Arquivo da NF-e", windows::TfrmGeradorArqNFe,
     u"OpGeraArqNFe"},
    {u"OpCancNFSaida", Category::Operacoes, u"Cancelamento de Notas de Saída",
     windows::TfrmCancelamentoNFSaida, u"OpCancNFSaida"},
    {u"OpDevFornec", Category::Operacoes, u"Devolução a Fornecedor", windows::TfrmDevFornecedor,
     u"OpDevFornec"},
    {u"OpEmissaoNF", Category::Operacoes, u"Consulta de Cliente", windows::TfrmEmissaoNF, u"OpEmissaoNF"},
    {u"OpRetornoNFNegociar", Category::Operacoes, u"Retorno da Nota Negociar",
     windows::TfrmRetornoNotaNegociar, u"OpRetornoNFNegociar"},
    {u"OpDigNFNegociar", Category::Operacoes, u"Digitação de Notas Fiscal a Negociar",
     windows::TfrmDigitacaoNFNegociar, u"OpEmissaoNfe", Gate::NegotiatedInvoice},
    {u"OpVisualizaNFSaida", Category::Operacoes, u"Visualizar Nota Fiscal de Saída",
     windows::TfrmVisualizaNotaSaida, u"OpVisualizaNFSaida"},
    {u"OpNfServico", Category::Operacoes, u"Gerador de Notas de Serviços", windows::TfrmGeradorNFServico,
     u"OpNfServico"},
    {u"OpRegEstoque", Category::Operacoes, u"Regulador de Estoque", windows::TfrmReguladorEstoque,
     u"OpRegEstoque"},
    {u"OpFichaProducao", Category::Operacoes, u"Ficha de Produção", windows::TfrmFichaProducao,
     u"OpFichaProducao", Gate::OldAssemblyModel},
    {u"OpExtratoBancario", Category::Operacoes, u"Extrato Bancário", windows::TfrmExtratoBancario,
     u"OpExtratoBancario"},
    {u"OpLancExtratoBancario", Category::Operacoes, u"Lançamento de Extrato Bancário",
     windows::TfrmLancExtratoBancario, u"OpLancExtratoBancario"},
    {u"OpMontagemLote", Category::Operacoes, u"Montagem de Carregamentos", windows::TfrmMotagemLote,
     u"OpMontagemLote"},
    {u"OpCancelamentoLotes", Category::Operacoes, u"Cancelamento de Carregamentos",
     windows::TfrmCancelamentoLotes, u"OpCancelamentoLotes"},
    {u"OpImpressaoPedidoLote", Category::Operacoes, u"Impressão de Pedido por Carregamento",
     windows::TfrmImpPedidosPorLote, u"OpImpressaoPedidoLote"},
    {u"OpOsPendente", Category::Operacoes, u"Relação de OS's Pendentes", windows::TfrmRelOSPendentes,
     u"OpOsPendente"},
    {u"OpFinalizaOS", Category::Operacoes, u"Finaliza \"OS\"", windows::TfrmFinalizaOS, u"OpFinalizaOS"},
    {u"OpGeradorOS", Category::Operacoes, u"Gerador de \"OS\"", windows::TfrmGeradorOS, u"OpGeradorOS"},
    {u"OpBaixaContasPagar", Category::Operacoes, u"Baixa de Contas a Pagar",
     windows::TfrmBaixaDeTituloAPagar, u"OpBaixaContasPagar"},
    {u"OpFichaProducaoNova", Category::Operacoes, u"Ficha de Produção - Nova",
     windows::TfrmNovaFichaProducao, u"OpFichaProducaoNova", Gate::NewAssemblyModel},
    {u"OpConsultaPortador", Category::Operacoes, u"Consulta Portador do Título",
     windows::TfrmConsultaPortador, u"OpConsultaPortador"},
    {u"OpRelPedFunc", Category::Operacoes, u"Relação de Pedidos de Funcionários", windows::TfrmRelPedFunc,
     u"OpRelPedFunc"},
    {u"OpControlCheque", Category::Operacoes, u"Controle de Cheques", windows::TfrmControleCheques,
     u"OpControlCheque"},
    {u"OpManutencaoCheques", Category::Operacoes, u"Manutenção de Cheques",
     windows::TfrmManutencaoCheques, u"OpManutencaoCheques"},
    {u"OpParcelamentoCPagar", Category::Operacoes, u"Lançamento de Parcelas Contas a Pagar",
     windows::TfrmParcelamentoCPagar, u"OpParcelamentoCPagar"},
    {u"OpCustodia", Category::Operacoes, u"Custódia de Cheques", windows::TfrmCustodia, u"OpCustodia"},
    {u"OpDepositoCheque", Category::Operacoes, u"Depósito de Cheques", windows::TfrmDepositoCheque,
     u"OpDepositoCheque"},
    {u"OpCartaCobranca", Category::Operacoes, u"Carta de Cobrança", windows::TfrmCartaCobranca,
     u"OpCartaCobranca"},
    {u"OpImpCarne", Category::Operacoes, u"Impressão de Carnê", windows::TfrmEmissaoPromissoria,
     u"OpImpCarne"},
    {u"OpConciliacaoCH", Category::Operacoes, u"Conciliação de Cheques", windows::TfrmConciliacaoCH,
     u"OpConciliacaoCH"},
    {u"OpConferenciaEstoque", Category::Operacoes, u"Conferência de Estoque",
     windows::TfrmListaConfEstoque, u"OpConferenciaEstoque"},
    {u"OpListaInventario", Category::Operacoes, u"Lista de Inventário", windows::TfrmListaInventario,
     u"OpListaInventario"},
    {u"OpAtualizaContagem", Category::Operacoes, u"Atualiza Contagem", windows::TfrmAtualizaContagem,
     u"OpAtualizaContagem"},
    {u"RelCartaoCredito", Category::Operacoes, u"Relação de Cartão de Crédito",
     windows::TfrmRelacaoCartaoCredito, u"RelCartaoCredito"},
    {u"OpRetAvulsaAmoxarife", Category::Operacoes, u"Retirada Avulsa de Matéria-prima",
     windows::TfrmRetiradaAvulsaAlmoxarife, u"OpRetAvulsaAmoxarife", Gate::AssemblyModelWindow,
     windows::TfrmRetiradaAvulsa},
    {u"OpAlteraCliente", Category::Operacoes, u"Alterar Cliente", windows::TfrmAlteraCliente, {}},
    {u"OpTrocaMercadoria", Category::Operacoes, u"Troca de Mercadoria", windows::TfrmTrocaMercadoria, {}},
    {u"OpDepositoDinheiro",
     Category::Operacoes,
     u"Depósito em Dinheiro",
     windows::TfrmDepositoDinheiro,
     {}},
    {u"OpRecalculoEstoque", Category::Operacoes, u"Recalculo de Estoque", windows::TfrmRecalculaProd, {}},
    {u"OpBaixaComissQuitacao",
     Category::Operacoes,
     u"Baixa de Comissão por Quitação",
     windows::TfrmBaixaComissaoQuitacao,
     {}},
    {u"OpManutencaoTitulos", Category::Operacoes, u"Manutenção de Títulos",
     windows::TfrmManutencaoTitulos, u"OpManutencaoTitulos"},
    {u"OpEspeciePagamento", Category::Operacoes, u"Relação por Espécie de Pagamento",
     windows::TfrmEspeciePagamento, u"OpEspeciePagamento"},
    {u"OpCredCHCaixa", Category::Operacoes, u"Crédito de Cheque Próprio no Caixa",
     windows::TfrmCredCHProprio, u"OpCredCHCaixa"},
    {u"OpCredDNCaixa", Category::Operacoes, u"Crédito em Dinheiro no Caixa",
     windows::TfrmCredDinheiroCaixa, u"OpCredDNCaixa"},
    {u"OpRecAvulsoServico", Category::Operacoes, u"Recibo Avulso de Serviço", windows::TfrmRecibo,
     u"OpRecAvulsoServico"},
    {u"OpLancCredCliAvulso", Category::Operacoes, u"Lançamento de Crédito de Cliente Avulso",
     windows::TfrmLancCredCliAvulso, u"OpLancCredCliAvulso"},
    {u"OpDevCHaoCliente", Category::Operacoes, u"Devolução de Cheques ao Cliente",
     windows::TfrmDevolucaoChequeCliente, u"OpDevCHaoCliente"},
    {u"OpTransferenciaNumerarios", Category::Operacoes, u"Transferência de Numerários",
     windows::TfrmTransferenciaNumerarios, u"OpTransferenciaNumerarios"},
    {u"OpDespFunc", Category::Operacoes, u"Despesas do Funcionário", windows::TfrmDespesasFuncionarios,
     u"OpDespFunc"},
    {u"OpLacProdCarregamento",
     Category::Operacoes,
     u"Lançamento de Produtos por Carregamento",
     windows::TfrmLancProdCarregamento,
     {},
     Gate::LoadSalesperson},
    {u"OpLancViagem",
     Category::Operacoes,
     u"Lançamento  de Despesas de Viagem",
     windows::TfrmLancContaPagarLote,
     {},
     Gate::LoadSalesperson},
    {u"OpLancValeViagem",
     Category::Operacoes,
     u"Lançamento de Vales de Viagens",
     windows::TfrmLancValesViagem,
     {},
     Gate::LoadSalesperson},
    {u"OpRelDevolucao",
     Category::Operacoes,
     u"Relação de Devolução",
     windows::TfrmRelDevolucao,
     {},
     Gate::LoadSalesperson},
    {u"OpManutComiss",
     Category::Operacoes,
     u"Manutenção de Comissão - Mirtal",
     windows::TfrmManutComissao,
     {}},
    {u"OpAcertoComiss",
     Category::Operacoes,
     u"Acerto de Comissão - Mirtal",
     windows::TfrmAcertoComissao,
     {}},
    {u"OpLiberacoes", Category::Operacoes, u"Liberação de Crédito", windows::TfrmLiberacoes,
     u"OpLiberacoes"},
    {u"OpTrocaGarantia",
     Category::Operacoes,
     u"Troca de Mercadoria em Garantia",
     windows::TfrmDevolucaoMercGarantia,
     {}},
    {u"OpOrcamentos", Category::Operacoes, u"Orçamentos", windows::TfrmOrcamentoNQ, {}},
    {u"OpServicos", Category::Operacoes, u"Serviços", windows::TfrmServicosNQ, {}},
    // Relatorios
    {u"RelAniversario", Category::Relatorios, u"Relação de Aniversariantes",
     windows::TfrmRelacaoAniversariantes, u"RelAniversario"},
    {u"RelClientesSemMovimentacao", Category::Relatorios, u"Relatório de Clientes Sem Movimentação",
     windows::TfrmRelatorioClientesSemMovimentacao, u"RelClientesSemMovimentacao"},
    {u"RelContasPagas", Category::Relatorios, u"Relação de Contas Pagas", windows::TfrmRelacaoContasPagas,
     u"RelContasPagas"},
    {u"RelContasPagar", Category::Relatorios, u"Relação de Contas a Pagar",
     windows::TfrmRelacaoContasAPagar, u"RelContasPagar"},
    {u"RelRecCaixa", Category::Relatorios, u"Relação de Recebimentos do Caixa",
     windows::TfrmRelacaoRecebimentoCaixa, u"RelRecCaixa"},
    {u"RelTitLiq", Category::Relatorios, u"Relação de Títulos Liquidados",
     windows::TfrmTitulosLiquidadosPeriodo, u"RelTitLiq"},
    {u"RelPrecos", Category::Relatorios, u"Tabela de Preços", windows::TfrmRelacaoPrecos, u"RelPrecos"},
    {u"RelFluxoCaixa", Category::Relatorios, u"Fluxo de Caixa", windows::TfrmFluxoCaixaReal,
     u"RelFuxoCaixa"},
    {u"RelTituloEmAberto", Category::Relatorios, u"Relação de Títulos em Aberto",
     windows::TfrmRelTitulosAbertos, u"RelTituloEmAberto"},
    {u"RelEntradaMercadoria", Category::Relatorios, u"Relação de Entrada de Mercadorias",
     windows::TfrmRelEntradaMercadorias, u"RelEntradaMercadoria"},
    {u"RelFornecedores", Category::Relatorios, u"Relação de Fornecedores", windows::TfrmRelFornecedor,
     u"RelFornecedores"},
    {u"RelProdFornec", Category::Relatorios, u"Relação de Produtos por Fornecedor",
     windows::TfrmRelProdFornecedor, u"RelProdFornec"},
    {u"RelLivroCaixa", Category::Relatorios, u"Livro Caixa", windows::TfrmLivroCaixa, u"RelLivroCaixa"},
    {u"RelInventarioFiscal", Category::Relatorios, u"Relação de Inventário",
     windows::TfrmRelInventarioFiscal, u"RelInventarioFiscal"},
    {u"RelConfEstoque", Category::Relatorios, u"Relação de Conferencia de Estoque",
     windows::TfrmRelacaoConferenciaEstoque, u"RelConfEstoque"},
    {u"RelMovItensFiscal", Category::Relatorios, u"Relatório de Movimentação Fiscal",
     windows::TfrmMovItensFiscal, u"RelMovItensFiscal"},
    {u"RelExtratoProd", Category::Relatorios, u"Extrato de Produtos", windows::TfrmExtratoProd,
     u"RelExtratoProd"},
    {u"RelNFSaidas", Category::Relatorios, u"Relação de Notas Fiscais de Saídas",
     windows::TfrmRelNFSaidas, u"RelNFSaidas"},
    {u"RelEntSai", Category::Relatorios, u"Análise de Notas de Entradas e Saídas",
     windows::TfrmAnaliseEntradasSaidas, u"RelEntSai"},
    {u"RelChPropUtil", Category::Relatorios, u"Relação de Cheques Próprios Utilizados",
     windows::TfrmRelChequesProprioUtilizados, u"RelChPropUtil"},
    {u"RelCaixa", Category::Relatorios, u"Relatório do Caixa", windows::TfrmRelCaixa, u"RelCaixa"},
    {u"RelCustodias", Category::Relatorios, u"Relação de Custódias", windows::TfrmRelCustodia,
     u"RelCustodias"},
    {u"RelDepositoCH", Category::Relatorios, u"Relatório de Depósitos de Cheques",
     windows::TfrmRelDepositoCH, u"RelDepositoCH"},
    {u"RelDevCheques", Category::Relatorios, u"Relação de Cheques Devolvidos",
     windows::TfrmDevolucaoCheques, u"RelDevCheques"},
    {u"RelChPagFornec", Category::Relatorios, u"Relação de Cheques de Pagamento a Fornecedor",
     windows::TfrmRelChequesPagFornece, u"RelChPagFornec"},
    {u"RelCredFornec", Category::Relatorios, u"Relação de Créditos de Fornecedores",
     windows::TfrmRelCredFornec, u"RelCredFornec"},
    {u"RelMovPeriodo", Category::Relatorios, u"Relatório de Movimentações por Período",
     windows::TfrmMovPeriodo, u"RelMovPeriodo"},
    {u"RelDataEntrega", Category::Relatorios, u"Relatório de Data de Entrega", windows::TfrmRelDtEntrega,
     u"RelDataEntrega"},
    {u"RelCredCli", Category::Relatorios, u"Relação de Crédito de Clientes", windows::TfrmRelCredCliente,
     u"RelCredCli"},
    {u"RelClienteRamosAtiv", Category::Relatorios, u"Relação Cliente Por Ramo de Atividade",
     windows::TfrmRelacaoClientePorRamo, u"RelClienteRamosAtiv"},
    {u"RelControlPedido", Category::Relatorios, u"Relação de Controle de Pedido",
     windows::TfrmRelControlePedido, u"RelControlPedido"},
    {u"RelRetAvulsaAvaria", Category::Relatorios, u"Relação de Retirada Avulsa de Avarias",
     windows::TfrmRelRetAvarias, u"RelRetAvulsaAvaria"},
    {u"RelRenovGarantia",
     Category::Relatorios,
     u"Relação de Renovação Garantia",
     windows::TfrmRelRenovacaoGarantia,
     {}},
    {u"RelFabricacao", Category::Relatorios, u"Relatório de Fabricações", windows::TfrmRelFabricacao, {}},
    {u"RelReciboQuitados",
     Category::Relatorios,
     u"Relação de Recibos Avulso",
     windows::TfrmRelReciboAvulsoQuitado,
     {}},
    {u"RelCliVendedor",
     Category::Relatorios,
     u"Relação de Clientes por Vendedor",
     windows::TfrmRelCliVendedor,
     {}},
    {u"RelImpressao", Category::Relatorios, u"Relatório de Impresão", windows::TfrmConsultaPedidos, {}},
    // Analises
    {u"AnResultado", Category::Analises, u"Resultado da Empresa", windows::TfrmResultadoEmpresa,
     u"AnResultado"},
    {u"AnHisCliente", Category::Analises, u"Histórico de Clientes", windows::TfrmHistoricoClientes,
     u"AnHisCliente"},
    {u"AnABCCli", Category::Analises, u"ABC de Clientes", windows::TfrmABCClientes, u"AnABCCli"},
    {u"AnABCProd", Category::Analises, u"ABC de Serviços e Produtos", windows::TfrmABCProdutos,
     u"AnABCProd"},
    {u"AnComissao", Category::Analises, u"Relação de Comissão", windows::TfrmRelacaoComissao,
     u"AnComissao"},
    {u"AnVendas", Category::Analises, u"Relação de Vendas", windows::TfrmRelacaoVendas, u"AnVendas"},
    {u"AnInadim", Category::Analises, u"Relação de Inadimplencia", windows::TfrmRelacaoInadimplencia,
     u"AnInadim"},
    {u"AnHistCli", Category::Analises, u"Histórico de Clientes", windows::TfrmRelHistoricoClientes,
     u"AnHistCli"},
    {u"AnEstoque", Category::Analises, u"Relação de Estoque", windows::TfrmRelEstoque, u"AnEstoque"},
    {u"AnVendTpPag", Category::Analises, u"Relatório de Vendas por Tipo de Pagamento",
     windows::TfrmRelatorioVendasTipoPagamento, u"RelTpVenda"},
    {u"AnProjVendas", Category::Analises, u"Projeção de Vendas", windows::TfrmProjecaoVendas,
     u"AnProjVendas"},
    {u"AnNivEst", Category::Analises, u"Análise de Nível de Estoque", windows::TfrmAnaliseEstoque,
     u"AnNivEst"},
    {u"AnGiro", Category::Analises, u"Análise de Giro", windows::TfrmAnaliseGiro, u"AnGiro"},
    {u"AnPrazo", Category::Analises, u"Análise de Prazos", windows::TfrmAnalisePrazo, u"AnPrazo"},
    {u"AnVendasCidade", Category::Analises, u"Análise de Vendas por Cidade",
     windows::TfrmAnaliseVendaPorCidade, u"AnVendasCidade"},
    {u"AnVendaPorFornecedor", Category::Analises, u"Análise de Vendas por Fornecedor",
     windows::TfrmVendaPorFornecedor, u"AnVendaPorFornecedor"},
    {u"AnVendaDepartamento", Category::Analises, u"Análise de Vendas por Departamento",
     windows::TfrmVendasPorDepartamento, u"AnVendaDepartamento"},
    {u"AnVendaSecao", Category::Analises, u"Análise de Vendas por Seção", windows::TfrmVendasSecao,
     u"AnVendaSecao"},
    {u"AnProdutoSemVenda", Category::Analises, u"Relação de Produtos sem Vendas",
     windows::TfrmProdutosSemVenda, u"AnProdutoSemVenda"},
    {u"AnLucroProduto", Category::Analises, u"Análise de Lucratividade Por Itens",
     windows::TfrmAnaliseLucratividadePorItens, u"AnLucroProduto"},
    {u"AnLucroSecao", Category::Analises, u"Análise de Lucratividade por Seção",
     windows::TfrmAnaliseLucroSecao, u"AnLucroSecao"},
    {u"AnPontoEquilibrio", Category::Analises, u"Análise de Ponto de Equilíbrio",
     windows::TfrmPontoEquilibrio, u"AnPontoEquilibrio"},
    {u"AnLiqContPagar", Category::Analises, u"Análise de Liquidação de Contas a Pagar",
     windows::TfrmAnaliseLiqContPagar, u"AnLiqContPagar"},
    {u"AnDARF",
     Category::Analises,
     u"DARF",
     windows::TfrmDARF,
     u"DARF",
     Gate::None,
     {},
     RuleTarget::MenuItem},
    {u"AnConsCliProd", Category::Analises, u"Consumo de Clientes X Produtos",
     windows::TfrmConsumoClienteProduto, u"AnConsCliProd"},
    {u"AnDespesas", Category::Analises, u"Análise de Despesas", windows::TfrmAnaliseDespesas,
     u"AnDespesas"},
    {u"AnCaixaSimples", Category::Analises, u"Caixa Simples", windows::TfrmCaixaSimples,
     u"AnCaixaSimples"},
    {u"AnVendasVendedor", Category::Analises, u"Análise Vendas por Vendedor", windows::TfrmVendasVendedor,
     u"AnVendasVendedor"},
    {u"AnContReceberVendedor", Category::Analises, u"Análise de Contas Receber por Vendedor",
     windows::TfrmAnaliseContasReceberVendedor, u"AnContReceberVendedor"},
    {u"AnPositClientes", Category::Analises, u"Análise de Positivação de Clientes",
     windows::TfrmAnaliseDePositivacaoClientes, u"AnPositClientes"},
    {u"AnLucroPedido", Category::Analises, u"Análise de Lucratividade por Pedido",
     windows::TfrmAnaliseDeLucratividadePorPedido, u"AnLucroPedido"},
    {u"AnReabatecimento", Category::Analises, u"Relatório de Reabastecimento",
     windows::TfrmRelatorioReabastecimento, u"AnReabatecimento"},
    {u"AnLibPreco", Category::Analises, u"Análise de Liberação de Preços",
     windows::TfrmAnaliseLiberacaoPreco, u"AnLibPreco"},
    {u"AnExtContasGerenciais", Category::Analises, u"Extrato de Contas Gerenciais",
     windows::TfrmExtratoContasGerenciais, u"AnExtContasGerenciais"},
    {u"AnPerfProduto", Category::Analises, u"Análise de Performance de Produtos",
     windows::TfrmAnalisePerformanceProduto, u"AnPerfProduto"},
    {u"AnFinanciamento", Category::Analises, u"Análise de Financiamento PRICE",
     windows::TfrmAnFinanciamentoPRICE, u"AnFinanciamento"},
    {u"AnMovCaixa", Category::Analises, u"Movimento do Caixa", windows::TfrmMovCaixa, u"AnCaixaSimples"},
    // Integracoes
    {u"IntLider", Category::Integracoes, u"Integração com o Sistema da Líder",
     windows::TfrmIntegracaoLider, u"IntLider"},
    {u"IntFortes", Category::Integracoes, u"Integração Sistema Fortes", windows::TfrmIntegracaoFortes,
     u"IntFortes"},
    {u"IntAtualizaNFe", Category::Integracoes, u"Atualização NFe", windows::TfrmAtualizacaoNFe, {}},
    {u"IntSysPDV", Category::Integracoes, u"Integração SysPDV", windows::TfrmSysPDV, {}},
};


} // namespace

// Gives the text under which defineCommands files an action. These texts belong to the action list
// and are not the menu captions: Relatorios, Analises and Integracoes carry no accents here, while
// the menu bar shows them accented.
QString categoryText(Category category)
{
    // There is no default branch, so a compiler that warns about unhandled enumerators points here
    // when a category is added. Until the new one has a case, the empty string below is returned
    // for it.
    switch (category) {
    case Category::Cadastros:
        return QStringLiteral("Cadastros");
    case Category::Operacoes:
        return QStringLiteral("Operações");
    case Category::Relatorios:
        return QStringLiteral("Relatorios");
    case Category::Analises:
        return QStringLiteral("Analises");
    case Category::Integracoes:
        return QStringLiteral("Integracoes");
    }
    return {};
}

// A view over the static table, not a copy. Pointers to its elements stay valid for the whole run,
// which defineCommands relies on when it keeps a Command pointer in its closures.
std::span<const Command> commands()
{
    return kCommands;
}

// Scans the table for the exact, case-sensitive name and returns null when there is none. Callers
// differ in how they treat that: actionItem tests the result, while CadCorrentistaExecute
// dereferences it at once and so depends on its row staying in the table.
const Command *findCommand(QStringView name)
{
    const auto it = std::find_if(std::begin(kCommands), std::end(kCommands),
                                 [name](const Command &c) { return c.name == name; });
    return it == std::end(kCommands) ? nullptr : &*it;
}

// Copies the rights dataset into a map from column name to text. The result is a snapshot: it does
// not follow the dataset when that moves or is read again, so callers build a new one for each
// decision.
RightsRow RightsRow::fromDataset(const platform::Query &row)
{
    RightsRow rights;
    // A closed or empty dataset means that nobody is logged in. The row goes back as constructed,
    // without the logged-in mark, and ruleEnabled then refuses every guarded command.
    if (!row.Active() || row.IsEmpty())
        return rights;
    rights.m_loggedIn = true;
    // The first of two columns of the same name wins, as a lookup by name does.
    for (const platform::Field *field : row.fields()) {
        // Names are lower-cased here, in set() and in text(), so a column delivered as CADCLIENT
        // answers a lookup for CadClient. All three places must fold the name the same way or
        // lookups would miss.
        const QString key = field->fieldName().toLower();
        if (!rights.m_values.contains(key))
            rights.m_values.insert(key, field->AsString());
    }
    return rights;
}

// Stores one column directly, without a dataset. Unlike fromDataset, a second value for the same
// column replaces the first.
void RightsRow::set(const QString &column, const QVariant &value)
{
    // One stored column is enough for the row to count as logged in, so columns that were not set
    // are then judged as missing rather than as no login.
    m_loggedIn = true;
    // A null becomes an empty string: the column is present but does not hold S, which refuses the
    // command. That differs from a column that was never stored, where CadMoedas keeps its state.
    m_values.insert(column.toLower(), value.isNull() ? QString() : value.toString());
}

// Tells a missing column from an empty one: nullopt when no such column was stored, otherwise its
// text, which may be empty. ruleEnabled needs the difference.
std::optional<QString> RightsRow::text(QStringView column) const
{
    const auto it = m_values.constFind(column.toString().toLower());
    if (it == m_values.cend())
        return std::nullopt;
    return *it;
}

// Decides from the rights row alone; whether the window exists is left to the callers. The order
// of the tests matters: a command without a rights column is open even with nobody logged in, then
// a missing login refuses, and after that the column's text decides. The parameter `current` is
// the present state of the action or item and counts just for the one command that may keep it.
bool ruleEnabled(const RightsRow &row, const Command &command, bool current)
{
    if (!command.guarded())
        return true;
    if (!row.loggedIn())
        return false;
    // The lookup uses the command's right, not its name, and the two can differ: CadCliente reads
    // the column CadClient, and AnVendTpPag reads RelTpVenda.
    const std::optional<QString> value = row.text(command.right);
    // A row without the column refuses the command. CadMoedas is the exception: its state stays as
    // it was, enabled if it was enabled and disabled if it was disabled.
    if (!value)
        return command.name == u"CadMoedas" ? current : false;
    // An exact comparison with a capital S. An empty text, N or a lower-case s all refuse.
    return *value == u"S";
}

// The rule as it applies to the action itself. When a command's rule targets its menu item, rights
// do not grey the action; they grey the item, through ruleEnabled in defineCommands and in
// MenuBuilder::actionItem.
bool actionEnabled(const RightsRow &row, const Command &command, bool current)
{
    if (command.ruleTarget == RuleTarget::MenuItem)
        return true;
    return ruleEnabled(row, command, current);
}

// A command can be used when its window is registered. One that names a second window needs both,
// because runCommand chooses between them at click time from a parameter: with just one of
// TfrmRetiradaAvulsaAlmoxarife and TfrmRetiradaAvulsa registered, OpRetAvulsaAmoxarife stays
// disabled.
bool windowAvailable(const Command &command)
{
    const auto &registry = platform::WindowRegistry::instance();
    return registry.contains(command.window.toString()) &&
           (command.otherWindow.isEmpty() || registry.contains(command.otherWindow.toString()));
}

// Compares the user code as text, so 1 passes, while 01 or an empty code does not. runHandler
// applies it to the entries marked administratorOnly.
bool sqlConsoleAllowed(const QString &userCode)
{
    return userCode == u"1";
}

// Takes the profile code, not the user code that sqlConsoleAllowed takes. Both are strings tested
// against the same text, so the compiler cannot notice when one is passed in place of the other.
bool massPriceChangeAllowed(const QString &profileCode)
{
    return profileCode == u"1";
}

namespace {

// The common ending of a blocked click: a warning over the owner window. It shows the message and
// nothing more, so the caller has to return afterwards or the window would still open.
void refuse(const QString &message, const CommandHost &host)
{
    platform::Warn(host.owner, message, platform::titles::Atencao);
}

// The parameters row read again, as the commands that test it do.
QString parameter(const CommandHost &host, const char *column)
{
    // Refreshed on each call, so a parameter changed since the row was last read counts at the
    // next click. The host must supply the parameters query for the commands whose gate reads it.
    host.parameters->Refresh();
    return host.parameters->FieldByName(QString::fromLatin1(column)).AsString();
}

// True for no text and for a single zero, with or without blanks around it. The value is compared
// as text, not as a number: " 0 " gives true, while "12" and also "00" give false.
bool emptyOrZero(const QString &text)
{
    return text.isEmpty() || text.trimmed() == u"0";
}

// Takes a new snapshot of the rights on each call, so an update rule follows a new login without
// being defined again. A host without a rights dataset gives the same default row as an empty
// dataset.
RightsRow currentRights(const CommandHost &host)
{
    return host.rights ? RightsRow::fromDataset(*host.rights) : RightsRow();
}

} // namespace

// Applies the command's gate and then opens its window modally over the owner. A gate can return
// early with a message, swap the window, or set a global and go on. Rights are not tested here:
// they have to be settled by the enabled state of the action that leads here.
void runCommand(const Command &command, const CommandHost &host)
{
    QString window = command.window.toString();
    switch (command.gate) {
    case Gate::None:
        break;
    case Gate::OldAssemblyModel:
        // S means that the new assembly process is in use, and here it refuses. The
        // NewAssemblyModel gate below refuses on N, so a value that is neither, such as an empty
        // one, passes both gates.
        if (parameter(host, "UsaMontagemNova") == u"S") {
            refuse(QStringLiteral("Não posso continuar pelo fato de se estar parametrizado o uso "
                                  "do novo processo de montagem de produtos."),
                   host);
            return;
        }
        break;
    case Gate::NewAssemblyModel:
        if (parameter(host, "UsaMontagemNova") == u"N") {
            refuse(QStringLiteral("Não posso continuar pelo fato de não estar parametrizado o uso "
                                  "do novo processo de montagem de produtos."),
                   host);
            return;
        }
        break;
    case Gate::AssemblyModelWindow:
        // This gate does not refuse; the parameter chooses the window. S keeps command.window, and
        // any other value, an empty one included, opens otherWindow.
        if (parameter(host, "UsaMontagemNova") != u"S")
            window = command.otherWindow.toString();
        break;
    case Gate::NegotiatedInvoice:
        // The two settings are tested one after the other and the first failure returns. With both
        // missing, the user is told about the company's customer code first and about the CFOP at
        // the next attempt, once the first is filled in.
        if (emptyOrZero(parameter(host, "codcli_empresa"))) {
            refuse(QStringLiteral("Por favor, verifique o código da empresa como cliente no "
                                  "Cadastro de Parâmetros do Sistema."),
                   host);
            return;
        }
        // Read straight from the row and not through parameter(), because the call above has just
        // refreshed it.
        if (emptyOrZero(
                host.parameters->FieldByName(QStringLiteral("CFOPNFConsolidada")).AsString())) {
            refuse(QStringLiteral("Por favor, verifique o código do CFOP da Nota Consolidada no "
                                  "Cadastro de Parâmetros do Sistema."),
                   host);
            return;
        }
        break;
    case Gate::LoadSalesperson:
        // Tests a global, not the parameters row, so nothing is refreshed. The text 0 stands for a
        // load without a salesperson.
        if (CodFuncLoteAtual == u"0") {
            refuse(QStringLiteral("Não foi informado nenhum vendedor para este carregamento"),
                   host);
            return;
        }
        break;
    case Gate::PriceRelease:
        // This gate asks nothing and never refuses. The global is set ahead of the open call, so
        // code that runs while the window is up already finds S in it.
        LiberaPrecoVenda = QStringLiteral("S");
        break;
    }
    // Reached by every gate that did not return. By now `window` holds the command's own window
    // or, after AssemblyModelWindow, possibly the alternative.
    platform::OpenWindowModal(window, host.owner);
}

// Registers every row of the table with the action list, giving it a category, a caption, a click
// handler and, when it has a rights column, an update rule. The closures copy the host, but its
// datasets and owner are still reached through it, and the menu-item rule refers to the list
// itself. All of these have to outlive the actions.
void defineCommands(TActionList &list, const CommandHost &host)
{
    for (const Command &c : commands()) {
        const Command *command = &c;
        const QString name = c.name.toString();
        QAction *action = list.action(name);
        // Stays empty for a command without a rights column. Such an action gets no rule, and this
        // function sets its state a single time, from window availability.
        std::function<bool()> update;
        if (c.guarded() && c.ruleTarget == RuleTarget::Action) {
            // Run again at each update, so it sees the login of that moment. An unregistered
            // window decides first, since && stops before the rights are read. The action's own
            // state goes in as the current one, which is how CadMoedas can keep it when its column
            // is missing.
            update = [command, host, action] {
                return windowAvailable(*command) &&
                       actionEnabled(currentRights(host), *command, action->isEnabled());
            };
        } else if (c.guarded()) {
            // The rule enables the command's menu item; the action keeps its state.
            update = [command, host, &list] {
                // The item is found by object name among the list's children, where
                // MenuBuilder::actionItem creates it. Until the menu is built there is no such
                // item, hence the null test. The name is fixed, so a second command with a
                // menu-item rule would need a lookup of its own.
                if (auto *item = list.findChild<QAction *>(QStringLiteral("DARF1")))
                    item->setEnabled(windowAvailable(*command) &&
                                     ruleEnabled(currentRights(host), *command));
                // This is the state of the action, and rights play no part in it. It must stay
                // enabled when the window exists, because the menu item passes its click on to the
                // action.
                return windowAvailable(*command);
            };
        }
        list.define(
            name, categoryText(c.category), c.caption.toString(),
            [command, host] { runCommand(*command, host); }, update);
        // Applies the rule at once instead of waiting for the next update, so that menu items
        // built afterwards copy a state that already reflects the rights and the registered
        // windows.
        action->setEnabled(update ? update() : windowAvailable(c));
    }
}

// The menu entries that are not commands of the table. After the names and the caption come the
// window, the action whose enabled state the entry follows, the administrator flag and the
// financial flag. An empty window marks an entry that gets no click handler in this code.
std::span<const MenuHandler> menuHandlers()
{
    // Static, because the returned span and the pointers that findHandler gives out are kept: the
    // click closures made in handlerItem hold such a pointer for as long as the menu lives.
    static const MenuHandler handlers[] = {
        {u"Vendas2", u"Vendas2Click", u"Vendas", windows::TfrmVendasNQ, u"OpVendaProdutos"},
        {u"EtiquetaPequena1", u"EtiquetaPequena1Click", u"Etiqueta Pequena", windows::TfrmEtiquetaPeq},
        {u"EtiquetaGrande1", u"EtiquetaGrande1Click", u"Etiqueta Grande", windows::TfrmEtiquetaGra},
        {u"PedidoCOmpra1", u"PedidoCOmpra1Click", u"Pedido Compra", windows::TfrmPedidoCompra},
        {u"frmPedidoCompraConfernciadoPedidoCompra1",
         u"frmPedidoCompraConfernciadoPedidoCompra1Click", u"Conferência do Pedido Compra",
         windows::TfrmConfPedidoCompra},
        {u"Logoff1", u"Logoff1Click", u"Logoff:", {}},
        {u"Sair1", u"Sair1Click", u"Sai&r", {}},
        {u"Backup1", u"Backup1Click", u"Backup", windows::TfrmBackup},
        {u"estedeHardWare1", u"estedeHardWare1Click", u"Teste de HardWare", windows::TfrmTesteHardware},
        {u"EnviarEmail1", u"EnviarEmail1Click", u"Enviar E-mail", windows::TfrmEmail},
        {u"EXECUTORDECOMANDOS1",
         u"EXECUTORDECOMANDOS1Click",
         u"EXECUTOR DE COMANDOS",
         windows::TfrmExecutor,
         {},
         true},
        {u"Sistema1", u"Sistema1Click", u"Sistema", windows::TfrmInformes},
        {u"TitulosemAberto1", u"TitulosemAberto1Click", u"Títulos em Aberto",
         windows::TfrmTitulosEmAberto, {}, false, true},
    };
    return handlers;
}

namespace {

using Kind = MenuNode::Kind;

// The values follow the order of MenuNode's fields: kind, name, caption, visible, itemName,
// children. A submenu leaves itemName empty, as MenuBuilder::submenu registers it under its name.
MenuNode menu(QStringView name, QStringView caption, std::vector<MenuNode> children,
              bool visible = true)
{
    return {Kind::Submenu, name, caption, visible, {}, std::move(children)};
}

// An entry that is the command's own action. Because itemName stays empty, actionItem returns the
// shared QAction itself, and the caption can be left out since the action brings its own.
MenuNode act(QStringView action)
{
    return {Kind::Action, action, {}};
}

// An item of an action with a name, caption or visibility of its own.
MenuNode item(QStringView action, QStringView itemName, QStringView caption = {},
              bool visible = true)
{
    // A filled itemName is what makes actionItem create a separate QAction for the entry. An empty
    // caption means that the text of the command's action is taken over.
    return {Kind::Action, action, caption, visible, itemName};
}

// Here the name is that of a handler entry, not of a command. handlerItem looks it up in
// menuHandlers() for the caption and window and uses the result directly, so the name must have a
// row in that table.
MenuNode handler(QStringView itemName)
{
    return {Kind::Handler, itemName, {}};
}

// Needs neither name nor caption: MenuBuilder::add looks at the kind and adds a plain separator,
// which is not recorded in the map of items.
MenuNode separator()
{
    return {Kind::Separator, {}, {}};
}

// Shorthand for a run of plain command entries. The given order is kept and is the order on
// screen.
std::vector<MenuNode> actions(std::initializer_list<QStringView> names)
{
    std::vector<MenuNode> nodes;
    for (QStringView name : names)
        nodes.push_back(act(name));
    return nodes;
}

// Exact match on the item name, null when the table has no such row. The pointer aims into the
// static table and may therefore be kept in closures.
const MenuHandler *findHandler(QStringView itemName)
{
    const auto all = menuHandlers();
    const auto it = std::find_if(all.begin(), all.end(),
                                 [itemName](const MenuHandler &h) { return h.item == itemName; });
    return it == all.end() ? nullptr : &*it;
}

// Describes the whole menu bar as data, without touching a widget. Names given to act, actions and
// item must be command names from the table, and names given to handler must be items of
// menuHandlers(). The nodes hold string views, which works because the texts are literals that
// live for the whole run.
std::vector<MenuNode> buildTree()
{
    // OpTrocaGarantia is listed twice in this menu: first as the item GarantiaTroca1 with a
    // caption of its own, then as the plain action. A Qt menu holds a given action at most once,
    // so two entries need two QAction objects.
    const std::vector<MenuNode> principal = {
        act(u"OpOrcamentos"),
        handler(u"Vendas2"),
        act(u"OpServicos"),
        item(u"OpTrocaGarantia", u"GarantiaTroca1", u"Garantia / Troca"),
        menu(u"Etiquetas1", u"Etiquetas",
             {handler(u"EtiquetaPequena1"), handler(u"EtiquetaGrande1")}),
        handler(u"PedidoCOmpra1"),
        handler(u"frmPedidoCompraConfernciadoPedidoCompra1"),
        act(u"OpTrocaGarantia"),
        act(u"OpLiberacoes"),
        handler(u"TitulosemAberto1"),
    };
    // The old assembly entries and those of the submenu NovoControleFabril1 are listed side by
    // side. The UsaMontagemNova parameter does not hide either group; it is tested by the gates in
    // runCommand when one is clicked.
    const std::vector<MenuNode> cadastros = {
        menu(u"Empresa1", u"&Empresa",
             actions({u"CadEmpresa", u"CadFuncionario", u"CadUsuario", u"CadPerfil",
                      u"CadParametro", u"CadLayout"})),
        act(u"CadForncedor"),
        menu(u"Produtos2", u"&Produtos",
             {act(u"CadDepartamento"), act(u"CadSecao"), act(u"CadSubSecao"), act(u"CadProduto"),
              act(u"OpCalculoCustos"), act(u"CadMateriaPrima"), act(u"CadProdInacabado"),
              separator(), act(u"CadMontProdInacabado"), act(u"CadMontagemProduto"),
              menu(u"NovoControleFabril1", u"Novo Controle Fabril",
                   actions({u"CadNovaMontProdInacabado", u"CadNovaMontProdFinal"}))}),
        act(u"CadCliente"),
        menu(u"CadastrosGerenciais1", u"Cadastros Gerenciais",
             actions({u"CadGrupoConta", u"CadContaGerencial", u"CadMoedas", u"CadBanco",
                      u"CadContContabil", u"CadChqProprio", u"CadCorrentista", u"CadRamosAtiv"})),
        handler(u"Logoff1"),
        handler(u"Sair1"),
    };
    // Puts the same load commands under two different submenus further down. Their actions are
    // shared, but the submenus need different names, because the name is the key in the map that
    // buildMainMenu returns.
    const auto lots = [](QStringView name, QStringView caption) {
        return menu(name, caption,
                    actions({u"CadLote", u"OpMontagemLote", u"OpCancelamentoLotes",
                             u"OpImpressaoPedidoLote"}));
    };
    // Plain entries may recur in other menus: RelCredCli stands under Recebimentos here and again
    // under Contas a Pagar in the reports. Both places show one QAction, so a change of its state
    // appears in both without further work.
    const std::vector<MenuNode> operacoes = {
        menu(u"EntradadeMercadoria1", u"Entrada de Mercadoria",
             actions({u"OpEntMerc", u"OpAtualizaNFEntrada", u"OpCancelamentoNFEntrada",
                      u"OpTrocaMercadoria"})),
        menu(u"Recebimentos1", u"Recebimentos",
             {act(u"OpCaixa"),
              menu(u"CartaodeCredito1", u"Cartão de Crédito",
                   actions({u"OpControleCartoes", u"RelCartaoCredito"})),
              act(u"OpRecebimentos"),
              act(u"OpLancAvulsoCReceber"),
              act(u"OpImpCarne"),
              act(u"OpExtratoBancario"),
              act(u"OpConsultaPortador"),
              act(u"OpControlCheque"),
              act(u"OpCustodia"),
              act(u"OpDepositoCheque"),
              act(u"OpDepositoDinheiro"),
              act(u"OpConciliacaoCH"),
              act(u"OpCartaCobranca"),
              act(u"RelCredCli"),
              act(u"OpEspeciePagamento"),
              act(u"OpCredCHCaixa"),
              act(u"OpCredDNCaixa"),
              menu(u"ReciboServicos1", u"Recibo de Serviços",
                   actions({u"OpRecAvulsoServico", u"RelReciboQuitados"})),
              act(u"OpDevCHaoCliente"),
              act(u"OpTransferenciaNumerarios")}),
        menu(u"Pagamentos1", u"Pagamentos",
             actions({u"OpIncContasPagar", u"OpParcelamentoCPagar", u"OpBaixaContasPagar",
                      u"OpConsultComissao", u"OpManutComiss", u"OpAcertoComiss",
                      u"OpBaixaComissQuitacao", u"OpLancCredCliAvulso"})),
        act(u"OpCancPed"),
        act(u"OpPedidos"),
        menu(u"Funcionarios1", u"Funcionários",
             {act(u"OpPedFunc"), act(u"OpRelPedFunc"), act(u"OpDespFunc"), act(u"OpFolhaPagamento"),
              menu(u"Vales1", u"Vales", actions({u"OpIncVale", u"OpBaixaVale"}))}),
        act(u"CadAgenda"),
        act(u"OpVendaProdutos"),
        menu(u"Inventario1", u"Inventário",
             actions({u"OpRelInventario", u"OpGerIinventario", u"OpDigInventario", u"OpRelContagem",
                      u"OpAtualizaInventario"})),
        menu(u"Fiscal2", u"Fiscal",
             {act(u"OpGeraNotaFiscal"), act(u"OpDigBlocoSerieD"), act(u"OpGeraArqNFe"),
              menu(u"Relatorios2", u"Relatórios",
                   {act(u"RelInventarioFiscal"), act(u"RelConfEstoque"), act(u"RelMovItensFiscal"),
                    act(u"RelExtratoProd"), act(u"RelNFSaidas"), act(u"RelEntSai"),
                    act(u"OpVisualizaNFSaida"),
                    menu(u"ConferenciadeEstoque1", u"Conferência de Estoque",
                         actions({u"OpConferenciaEstoque", u"OpListaInventario",
                                  u"OpAtualizaContagem"}))}),
              act(u"OpCancNFSaida"), act(u"OpDevFornec"), act(u"OpEmissaoNF"),
              act(u"OpRetornoNFNegociar"), act(u"OpDigNFNegociar"), act(u"OpNfServico")}),
        act(u"OpFichaProducao"),
        act(u"OpFichaProducaoNova"),
        menu(u"ProcessoFabril1", u"Processo Fabril",
             {lots(u"ControledeLotes1", u"Controle de Lotes")}),
        menu(u"ControledeOS2", u"Controle de \"OS\"",
             actions({u"OpGeradorOS", u"OpOsPendente", u"OpFinalizaOS"})),
        lots(u"ControledeCarregamentos1", u"Controle de Carregamentos"),
        menu(u"Almoxarifado1", u"Almoxarifado", actions({u"OpRetAvulsaAmoxarife"})),
        act(u"OpManutencaoTitulos"),
    };
    // Placement is independent of a command's category: OpRecalculoEstoque is filed under
    // Operacoes in the action list but is shown here, among the product reports. Moving an entry
    // in this tree does not change its category, right or gate.
    const std::vector<MenuNode> relatorios = {
        menu(u"ContasaPagar1", u"Contas a Pagar",
             actions({u"RelContasPagas", u"RelContasPagar", u"RelChPropUtil", u"RelChPagFornec",
                      u"RelCredFornec", u"RelCredCli"})),
        menu(u"ContasaReceber1", u"Contas a Receber",
             actions({u"RelRecCaixa", u"RelTitLiq", u"RelTituloEmAberto", u"RelCustodias",
                      u"RelDepositoCH", u"RelDevCheques", u"RelMovPeriodo"})),
        menu(u"Clientes1", u"Clientes",
             actions({u"RelAniversario", u"RelClientesSemMovimentacao", u"RelClienteRamosAtiv",
                      u"RelCliVendedor"})),
        menu(u"Produtos3", u"Produtos",
             actions({u"RelEntradaMercadoria", u"RelRetAvulsaAvaria", u"RelFabricacao",
                      u"OpRecalculoEstoque", u"RelPrecos"})),
        menu(u"Fornecedores2", u"Fornecedores", actions({u"RelFornecedores", u"RelProdFornec"})),
        act(u"RelFluxoCaixa"),
        act(u"RelLivroCaixa"),
        act(u"RelCaixa"),
        act(u"RelDataEntrega"),
        act(u"RelControlPedido"),
        act(u"RelRenovGarantia"),
    };
    // Not const like the lists above, because two entries with names of their own have to be
    // placed between the plain ones, in the order in which they appear on screen.
    std::vector<MenuNode> analises = actions({u"AnResultado",
                                              u"AnABCCli",
                                              u"AnABCProd",
                                              u"AnComissao",
                                              u"AnVendas",
                                              u"AnInadim",
                                              u"AnEstoque",
                                              u"AnHistCli",
                                              u"AnVendTpPag",
                                              u"AnProjVendas",
                                              u"AnNivEst",
                                              u"AnGiro",
                                              u"AnPrazo",
                                              u"AnVendasCidade",
                                              u"AnVendaPorFornecedor",
                                              u"AnVendaDepartamento",
                                              u"AnVendaSecao",
                                              u"AnProdutoSemVenda",
                                              u"AnLucroProduto",
                                              u"AnLucroSecao",
                                              u"AnPontoEquilibrio",
                                              u"AnLiqContPagar"});
    // The name DARF1 is also written out in defineCommands, which finds the item by it to apply
    // the right. If the two differed, the item would keep the state it was given when the menu was
    // built.
    analises.push_back(item(u"AnDARF", u"DARF1"));
    for (QStringView name :
         {u"AnConsCliProd", u"AnDespesas", u"AnCaixaSimples", u"AnVendasVendedor",
          u"AnContReceberVendedor", u"AnPositClientes", u"AnLucroPedido", u"AnReabatecimento",
          u"AnLibPreco", u"AnExtContasGerenciais"})
        analises.push_back(act(name));
    // A second item of an action in the same menu is a control of its own.
    analises.push_back(item(u"AnContReceberVendedor", u"AnContReceberVendedor2"));
    for (QStringView name : {u"AnPerfProduto", u"AnFinanciamento", u"AnMovCaixa"})
        analises.push_back(act(name));
    // The reports, analyses, fiscal and integrations menus are shown (each
    // item still enabled by its right): the cash book, the cash report and the
    // fiscal windows are opened from them and from nowhere else. The NF-e
    // update stays hidden.
    return {
        menu(u"Principal1", u"Principal", principal),
        menu(u"Cadastros1", u"Cadastros", cadastros),
        menu(u"Operacoes1", u"Operações", operacoes),
        menu(u"Relatorios1", u"Relatórios", relatorios),
        menu(u"Analises1", u"Análises", analises),
        menu(u"Fiscal1", u"Fiscal", {act(u"OpEmissaoNfe")}),
        menu(u"Integracoes1", u"Integrações",
             {act(u"IntLider"), act(u"IntFortes"),
              item(u"IntAtualizaNFe", u"AtualizacaoNFe1", {}, false), act(u"IntSysPDV")}),
        menu(u"Utilitarios1", u"Utilitários",
             {handler(u"Backup1"), act(u"OpGeraDIEF"), handler(u"estedeHardWare1"),
              handler(u"EnviarEmail1"), handler(u"EXECUTORDECOMANDOS1")}),
        menu(u"Sobre1", u"Sobre", {handler(u"Sistema1")}),
    };
}

// Runs the click of a handler entry that has a window. Both permission tests read globals at click
// time and not when the menu is built, so a change of user counts at the next click.
void runHandler(const MenuHandler &h, const CommandHost &host)
{
    // Refuses without a word, unlike the next test, which tells the user why nothing opens.
    if (h.administratorOnly && !sqlConsoleAllowed(CurrentUserCode))
        return;
    // Any value other than an exact S refuses, an empty one included. Entries without the flag
    // skip the test, whatever the global holds.
    if (h.financialOnly && CurrentMensagensFinanc != u"S") {
        refuse(QStringLiteral("Você não tem permissão para ver os títulos em aberto."), host);
        return;
    }
    platform::OpenWindowModal(h.window.toString(), host.owner);
}

// Turns tree nodes into menus and actions and collects the named ones. An instance exists just
// while buildMainMenu runs, so the closures it leaves behind must hold copies or pointers that
// outlive it, never the builder itself.
class MenuBuilder
{
public:
    MenuBuilder(TActionList &list, const CommandHost &host) : m_list(list), m_host(host) {}

    // Appends one node to a menu. For a submenu it calls submenu(), which calls back here for each
    // child, so the nesting may be of any depth and the children keep the order of the tree.
    void add(QMenu *menu, const MenuNode &node)
    {
        switch (node.kind) {
        case Kind::Submenu: {
            // The new menu becomes a child of the one it is added to, so nothing here has to
            // delete it.
            QMenu *sub = menu->addMenu(node.caption.toString());
            submenu(sub, node);
            break;
        }
        case Kind::Action:
            menu->addAction(actionItem(node));
            break;
        case Kind::Handler:
            menu->addAction(handlerItem(node));
            break;
        case Kind::Separator:
            menu->addSeparator();
            break;
        }
    }

    // Names and fills a menu that already exists. That lets it serve both the top menus, which
    // buildMainMenu adds to the bar, and the nested ones, which add() creates.
    void submenu(QMenu *menu, const MenuNode &node)
    {
        menu->setObjectName(node.name.toString());
        // The menu and its title action carry the same name. Visibility is set on the action,
        // because that is what the bar or the parent menu shows; hiding the QMenu itself would
        // leave its title in place.
        menu->menuAction()->setObjectName(node.name.toString());
        menu->menuAction()->setVisible(node.visible);
        // Names should be unique over the whole tree, since a later insert with the same key
        // replaces the earlier entry.
        m_items.insert(node.name.toString(), menu->menuAction());
        for (const MenuNode &child : node.children)
            add(menu, child);
    }

    // Contains the submenus, the items with a name of their own and the handler items. Plain
    // command entries are absent; they are reached through the action list.
    QHash<QString, QAction *> items() const { return m_items; }

private:
    // Returns the command's shared action or, when the node names an item of its own, a proxy for
    // it. A proxy can have its own caption, visibility and rule, and can stand beside the shared
    // action in the same menu. It passes its click on, so the command still runs in one place.
    QAction *actionItem(const MenuNode &node)
    {
        QAction *source = m_list.action(node.name.toString());
        if (node.itemName.isEmpty())
            return source;
        // A name without a row in the command table gives null here, and the item is then treated
        // as an ordinary proxy that follows the action's state.
        const Command *command = findCommand(node.name);
        const bool ownRule = command && command->ruleTarget == RuleTarget::MenuItem;
        // Copied a single time. A later change of the action's text does not reach the proxy, so
        // the action must have its caption before the menu is built.
        const QString caption = node.caption.isEmpty() ? source->text() : node.caption.toString();
        // The list as parent does two jobs: it deletes the proxy with itself, and it lets the
        // update rule in defineCommands find the item with findChild.
        auto *proxy = new QAction(caption, &m_list);
        proxy->setObjectName(node.itemName.toString());
        proxy->setVisible(node.visible);
        if (ownRule) {
            // The first state of an item with a rule of its own; later states come from the update
            // rule in defineCommands. The two conditions are the same and have to be changed
            // together.
            proxy->setEnabled(windowAvailable(*command) &&
                              ruleEnabled(currentRights(m_host), *command));
        } else {
            // The state is copied once by hand because the signal below reports changes and does
            // not deliver the present state. With the proxy as context object, the connection ends
            // when the proxy is destroyed.
            proxy->setEnabled(source->isEnabled());
            QObject::connect(source, &QAction::changed, proxy,
                             [proxy, source] { proxy->setEnabled(source->isEnabled()); });
        }
        // The click is handed to the shared action, whose handler runs the command. The action's
        // state is tested again because an item with its own rule is not tied to it and could be
        // enabled while the action is not.
        QObject::connect(proxy, &QAction::triggered, source, [source] {
            if (source->isEnabled())
                source->trigger();
        });
        // Recorded under the item's name, so the map answers for GarantiaTroca1 and not for
        // OpTrocaGarantia.
        m_items.insert(proxy->objectName(), proxy);
        return proxy;
    }

    // Builds the item of a handler entry. Without a window it stays enabled and unconnected; with
    // one it is enabled when the window is registered; with followsRight the followed action must
    // be enabled too. The administrator and financial limits do not grey it, as runHandler tests
    // them on the click.
    QAction *handlerItem(const MenuNode &node)
    {
        const MenuHandler *h = findHandler(node.name);
        auto *action = new QAction(h->caption.toString(), &m_list);
        action->setObjectName(h->item.toString());
        m_items.insert(action->objectName(), action);
        // Logoff1 and Sair1 end here. They have no window for runHandler to open, so no click is
        // connected, and whoever called buildMainMenu gets them by name in the returned map.
        if (h->window.isEmpty())
            return action;
        // Asked a single time. A window registered after the menu is built does not enable the
        // item, because the closure below keeps this value.
        const bool present = platform::WindowRegistry::instance().contains(h->window.toString());
        action->setEnabled(present);
        if (!h->followsRight.isEmpty()) {
            // The same screen as the action it follows, under the same right.
            QAction *source = m_list.action(h->followsRight.toString());
            // Both conditions are needed at the start and at each change. For Vendas2, which
            // follows OpVendaProdutos, an enabled action does not help when the window is missing,
            // and a registered window does not help when the right is refused.
            action->setEnabled(present && source->isEnabled());
            QObject::connect(source, &QAction::changed, action, [action, source, present] {
                action->setEnabled(present && source->isEnabled());
            });
        }
        // A local copy for the closure. Naming m_host in the lambda would capture the builder's
        // `this`, and the builder is gone once buildMainMenu returns, long before the first click.
        const CommandHost host = m_host;
        QObject::connect(action, &QAction::triggered, action,
                         [h, host] { platform::guarded([h, host] { runHandler(*h, host); }); });
        return action;
    }

    TActionList &m_list;
    CommandHost m_host;
    // Holds pointers without owning them: submenu actions belong to their menus, proxies and
    // handler items to the action list.
    QHash<QString, QAction *> m_items;
};

} // namespace

// Built on the first call and kept for the rest of the run. Later calls return the same tree, so
// references into it stay valid and a change to the menu's content needs a change in buildTree.
const std::vector<MenuNode> &mainMenuTree()
{
    static const std::vector<MenuNode> tree = buildTree();
    return tree;
}

namespace {

// Items no higher than the room a menu has below the bar allows, never lower
// than their text.
class FittingMenuStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;
    // Written by MenusBelowBar::fit before the style is set on the menu. It is an upper limit, so
    // a large value has the same effect as none.
    int itemHeight = 0; // 0: as the style draws them

    // The underlying style measures first, and the height of real entries is then limited. With
    // itemHeight 21, an entry measured at 26 becomes 21, while one measured at 18 stays 18. The
    // width is left alone.
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &contents,
                           const QWidget *widget) const override
    {
        QSize size = QProxyStyle::sizeFromContents(type, option, contents, widget);
        // The cast gives null when the option does not describe a menu item, so the pointer is
        // tested before its type is read. Separators keep their measured height, because fit() has
        // already taken an allowance for them out of the room.
        const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
        if (type == CT_MenuItem && itemHeight > 0 && item &&
            item->menuItemType != QStyleOptionMenuItem::Separator)
            size.setHeight(std::min(size.height(), itemHeight));
        return size;
    }
};

// A menu longer than the screen's room below the menu bar opened over the
// bar (the platform lays it out in columns of the whole screen's height and
// moves it up, or beside its title): its items are made as much lower as it
// takes to open below the bar, as it does on a taller screen. Worked out
// again whenever the bar moves or changes size.
class MenusBelowBar : public QObject
{
public:
    // Being a child of the bar, the object is deleted with it and buildMainMenu need not keep the
    // pointer. The event filter lets it watch the bar without a QMenuBar subclass.
    explicit MenusBelowBar(QMenuBar *bar) : QObject(bar), m_bar(bar) { bar->installEventFilter(this); }

protected:
    // Returns false for every event, so the bar still handles its own showing, moving and
    // resizing. Show is included because the bar's place on the screen matters from the first
    // display on, even if it never moves afterwards.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show || event->type() == QEvent::Move || event->type() == QEvent::Resize)
            fit();
        return false;
    }

private:
    // Gives each menu that hangs directly on the bar a height limit of its own, worked out from
    // the space below the bar. Nested submenus are not touched. It can run any number of times:
    // the style made on the first run is reused and just the limit is worked out again.
    void fit()
    {
        const QScreen *screen = m_bar->screen();
        if (!screen)
            return;
        // Both terms are in global coordinates, as the bar's own position is relative to its
        // parent. If the usable area ends at 1039 and the bar's lower edge lies at 60, 979 pixels
        // remain. The available geometry leaves out space reserved by the desktop, such as a task
        // bar.
        const int below = screen->availableGeometry().bottom() -
                          m_bar->mapToGlobal(QPoint(0, m_bar->height())).y();
        for (QAction *top : m_bar->actions()) {
            QMenu *menu = top->menu();
            if (!menu)
                continue;
            // The cast fails on the first run, when the menu still has the application's style,
            // and succeeds afterwards. Menus cannot share one style object, because the limit
            // depends on how many items each has.
            auto *style = dynamic_cast<FittingMenuStyle *>(menu->style());
            if (!style) {
                style = new FittingMenuStyle;
                // QWidget::setStyle does not take ownership, so the menu is made the parent and
                // the style is deleted with it.
                style->setParent(menu);
            }
            int items = 0;
            int separators = 0;
            // Hidden actions take no room and are left out. Separators are counted apart because
            // they are not shrunk and get a fixed allowance.
            for (const QAction *a : menu->actions()) {
                if (a->isVisible())
                    ++(a->isSeparator() ? separators : items);
            }
            // The frame and margin widths occur at the top and at the bottom, hence the factor of
            // two.
            const int margins = 2 * (style->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, menu) +
                                     style->pixelMetric(QStyle::PM_MenuVMargin, nullptr, menu) +
                                     style->pixelMetric(QStyle::PM_MenuDesktopFrameWidth, nullptr, menu));
            // An estimate of half a text line for each separator, not a measured height, so the
            // room computed from it is approximate too.
            const int separatorHeight = menu->fontMetrics().height() / 2;
            const int room = below - margins - separators * separatorHeight;
            // With 979 pixels below the bar, margins of 10 and three separators of 8, the room is
            // 945. For 45 items that gives 21 each, above the minimum of 18 for a text height of
            // 16. For 60 items it gives 15, which is raised to 18, so such a menu still needs more
            // than the room. A menu with no visible items gets 0, meaning no limit, which also
            // avoids dividing by zero.
            style->itemHeight = items == 0 ? 0 : std::max(menu->fontMetrics().height() + 2, room / items);
            // Set again, so the menu lays its items out anew.
            menu->setStyle(style);
        }
    }

    QPointer<QMenuBar> m_bar;
};

} // namespace

// Builds the bar from the tree and returns the named entries, so the caller can connect or change
// them. Each call adds a full set of menus and another watcher to the bar, so it should run once
// for a given bar.
QHash<QString, QAction *> buildMainMenu(QMenuBar *bar, TActionList &list, const CommandHost &host)
{
    MenuBuilder builder(list, host);
    for (const MenuNode &top : mainMenuTree()) {
        QMenu *menu = bar->addMenu(top.caption.toString());
        builder.submenu(menu, top);
    }
    new MenusBelowBar(bar);
    return builder.items();
}

// Opens the window of CadCorrentista, passing the holder along when at least one of cpf and cnpj
// is filled; with both empty the window opens without data. It does not go through runCommand, so
// a gate given to this command in the table would not be applied here.
void CadCorrentistaExecute(const CommandHost &host, const NewHolder &holder)
{
    const Command &command = *findCommand(u"CadCorrentista");
    // The right greys the menu item only: a cashier taking a cheque registers
    // its holder on the spot.
    if (holder.cpf.isEmpty() && holder.cnpj.isEmpty())
        platform::OpenWindowModal(command.window.toString(), host.owner);
    else
        platform::OpenWindowWith(command.window.toString(), host.owner, holder);
}

} // namespace shell
