#pragma once
// The stock processing: rebuilds the stock (`Estoque`.`Quantidade` and `SubEstoque`) or the fiscal
// stock (`Estoque`.`Quantidade Temporaria`) of a company from the movements of a period, in a
// fixed order of steps: zero, inventory entries, archived inventory, entries, sundry sales and
// transfers out, coupon sales, outgoing invoices, shop sales, transfers between sub-stocks.
//
// A run is one transaction that holds the writes of Estoque and SubEstoque (a sale at another
// workstation waits for its end, and is kept): a run killed at any statement leaves both as they
// were. Each step runs under a savepoint of its own: a step that fails undoes itself alone and
// the later steps go on. Every source is summed in the database per product (and sub-stock, CFOP),
// so a step costs one query and one update of each stock table per summed row.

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
    std::vector<PassoEstoque> passos;       // the steps the user accepted, in the fixed order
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
    bool confirmado = false;      // the run's transaction was committed
    // What the run has to tell, in order: row messages, cancels, completions (or the failure of
    // the whole run).
    kvt::shell::MensagensProcessamento mensagens;
};

ResultadoEstoque ProcessaEstoque(const PedidoEstoque& pedido);

}  // namespace kvt::stock
