#pragma once
// The stock processing: rebuilds the stock (`Estoque`.`Quantidade` and `SubEstoque`) or the fiscal
// stock (`Estoque`.`Quantidade Temporaria`) of a company from the movements of a period, in a
// fixed order of steps: zero, inventory entries, archived inventory, entries, sundry sales and
// transfers out, coupon sales, outgoing invoices, shop sales, transfers between sub-stocks.
//
// Each step is one transaction that holds the writes of Estoque and SubEstoque (a sale at another
// workstation waits for the step's end, and is kept): a step killed at any statement leaves both
// as they were, a step that fails undoes itself alone, and a step that committed stays when a
// later one fails. Every source is summed in the database per product (and sub-stock, CFOP), so a
// step costs one query and one update of each stock table per summed row.
//
// Every sale is counted from the one row that moved its stock, once: a sundry line typed as such,
// a till's coupon line (not one brought in from a shop sale, whose stock the shop sale took), a
// shop sale's line (not the till's copy of its own coupon line); the product-sale rows the tills
// and the shop keep among the sundry lines moved no stock of their own and are left out. A till's
// item other than fuel and a shop sale are the sundry sales' when that step is among the run's
// (it comes first), else the coupons' and the shop's.

#include "shell/tela_processamento.h"

#include <QDate>
#include <QString>
#include <vector>

namespace kvt::stock {

enum class PassoEstoque {
    ZeraEstoque,
    SomaEntradasInventario,
    MoveInventarioContabil,
    CalculaEntradas,
    CalculaSaidasInternas,
    CalculaSaidasCupom,
    CalculaSaidasNfe,
    CalculaSaidasConveniencia,
    CalculaTransferenciaSubEstoque,
};

struct PedidoEstoque {
    QString tela;                 // the screen the audit rows name
    bool fiscal = false;          // the fiscal stock: only `Quantidade Temporaria`, no sub-stock
    int empresa = 0;
    QString nomeEmpresa;
    QDate inicial;
    QDate final;
    int grupo = 0;                // 0: every group
    int produto = 0;              // 0: every product
    bool inverso = false;         // "Cálculo Inverso": the movement steps run every direction reversed
    std::vector<PassoEstoque> passos;       // the steps of the run, in the fixed order (a screen: those accepted so far)
};

// The texts of a step: its question's sentence and title, its audit row, its completion.
struct TextosPassoEstoque {
    QString sentenca;
    QString titulo;
    QString auditoria;
    QString conclusao;
};
TextosPassoEstoque TextosDoPasso(PassoEstoque passo, const PedidoEstoque& pedido);

struct ResultadoEstoque {
    bool confirmado = false;      // every step's transaction ended as the step did (none refused by the database)
    // What the run has to tell, in order, step by step: row messages, cancels, completions.
    kvt::shell::MensagensProcessamento mensagens;
};

// One step of the request in its own transaction: its audit row, its rows, its messages.
ResultadoEstoque ProcessaPassoEstoque(const PedidoEstoque& pedido, PassoEstoque passo);
// Every step of the request, one after the other.
ResultadoEstoque ProcessaEstoque(const PedidoEstoque& pedido);

}  // namespace kvt::stock
