// How a refusal names the figures of the rows many windows show, named here
// and nowhere else: an action compared under its lock with what an open
// window showed (platform/data/rowasread.h) tells the clerk which figure
// changed, with what the window showed and what the row holds now, in the
// words the clerk reads on the screens ("O valor do título"), never by the
// column's name. A window that words a figure of its own declares it beside
// its dataset, and its words are told instead.

#include "platform/data/rowasread.h"

#include <initializer_list>
#include <utility>

namespace {

using Names = std::initializer_list<std::pair<const char *, const char *>>;

void declareNames(const char *table, Names names)
{
    for (const auto &[column, name] : names)
        platform::sql::declareFigureName(QString::fromLatin1(table), QString::fromLatin1(column),
                                         QString::fromUtf8(name));
}

[[maybe_unused]] const bool figuresNamed = [] {
    declareNames("contasreceber", {{"vlliq", "O valor do título"},
                              {"vltotal", "O valor total do título"},
                              {"vlsubtotal", "O subtotal do título"},
                              {"vldesc", "O desconto do título"},
                              {"VLCOMISSAO", "A comissão do título"},
                              {"PERCCOMISS", "O percentual de comissão do título"},
                              {"txadministrativa", "A taxa administrativa do título"},
                              {"txjuros", "A taxa de juros do título"}});
    declareNames("contaspagar", {{"valor", "O valor do título"},
                            {"vlpago", "O valor pago do título"},
                            {"vldesconto", "O desconto do título"},
                            {"vljuros", "Os juros do título"},
                            {"VlComissao", "A comissão do título"}});
    declareNames("pedido", {{"vlliquido", "O valor do pedido"},
                       {"vltotal", "O valor total do pedido"},
                       {"vlprodutos", "O valor dos produtos do pedido"},
                       {"vldesconto", "O desconto do pedido"},
                       {"percdesconto", "O percentual de desconto do pedido"},
                       {"vlfrete", "O frete do pedido"},
                       {"VlEntrada", "A entrada do pedido"},
                       {"vlcomissao", "A comissão do pedido"},
                       // Not a figure: the name a refusal gives the note the
                       // order screens keep apart from the one they show.
                       {"obs1", "A observação do pedido"}});
    declareNames("pedidoitens", {{"qt", "A quantidade do item"},
                            {"punit", "O preço do item"},
                            {"ptabela", "O preço de tabela do item"},
                            {"vldesc", "O desconto do item"},
                            {"vlliq", "O valor do item"},
                            {"vlbruto", "O valor bruto do item"},
                            {"pcusto", "O custo do item"},
                            {"vlcomissao", "A comissão do item"}});
    declareNames("cadformapag", {{"valor", "O valor da parcela"},
                            {"txadministrativa", "A taxa administrativa da parcela"}});
    declareNames("cadprod", {{"punit", "O preço do produto"},
                        {"pcusto", "O custo do produto"},
                        {"pcompra", "O preço de compra do produto"},
                        {"prconcorrente", "O preço promocional do produto"}});
    // The company's rates a price is worked out of, as the parameters
    // window captions them.
    declareNames("cadparametos", {{"vlourocompra", "O valor do ouro"},
                             {"vldolar", "O valor do dólar"}});
    return true;
}();

} // namespace
