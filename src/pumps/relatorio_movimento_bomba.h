#pragma once
// "Emissão do Movimento de Bombas": the shift report of the pumps. For a range of dates, periods
// and islands, on one page: the readings, litres and values of every nozzle beside the shift's
// cash composition, the oil and sundry sales, the cash compositions of separate cash desks, the
// summary by fuel with the cash difference, the cheque, trade-bill and payable lines, the tank
// stock table and, for the accountant's user, blank posting boxes.

#include "platform/currency.h"
#include "pumps/relatorio_base.h"

#include <QDate>
#include <QMap>
#include <QString>
#include <array>
#include <vector>

class QComboBox;
class QLineEdit;

namespace kvt::pumps {

struct SelecaoMovimentoBomba {
    QDate dataInicial, dataFinal;
    int periodoInicial = 1, periodoFinal = 1;
    int ilhaInicial = 1, ilhaFinal = 1;
    // One date (the same text at both ends): margins are priced at the last delivery's cost.
    bool umDia() const { return dataInicial == dataFinal; }
};

// The tables of the fuel record set the report reads.
struct TabelasMovimentoBomba {
    QString movimento;        // the report's own query of the nozzles
    QString movimentoClasse;  // the pump movement of the stock table
    QString afericao;
    QString entrada;
    QString medicao;
    // By the logged-in user and the workstation's ECF.
    static TabelasMovimentoBomba DoUsuario();
};

struct LinhaComposicao {
    QString nome;
    kvt::Currency total;
};

// A cash composition: its lines in order (the report keeps at most 31) and the total of all.
struct Composicao {
    std::vector<LinhaComposicao> linhas;
    int quantidade = 0;
    kvt::Currency total;
};

// The six fuels the summary lists, in their order, and their two-character codes.
inline constexpr int kCombustiveisResumo = 6;
extern const std::array<const char*, kCombustiveisResumo> kCodigosResumo;

struct FigurasMovimentoBomba {
    struct Bico {
        kvt::Currency abertura, encerrante, litros, valor;
    };
    std::array<Bico, 21> bicos{};   // nozzles 1 to 20 (0 unused)
    Composicao composicao;          // the shift's
    QString responsavel;
    Composicao composicaoOleo;      // separate cash desks only
    Composicao composicaoCaixas;
    struct Combustivel {
        kvt::Currency litros, valor, margem;
        kvt::Currency afericao;   // litres of calibration
    };
    std::array<Combustivel, kCombustiveisResumo> combustiveis{};
    kvt::Currency litros, valor, margem;
    kvt::Currency litrosAfericao, valorAfericao;
    kvt::Currency lubrificantes;
    // The oil and sundry products of the selection by name and code (a sale whose product is not
    // registered counts in `lubrificantes` only).
    struct Produto {
        int codigo = 0;
        QString nome;
        kvt::Currency quantidade, total;
    };
    std::vector<Produto> produtos;
    kvt::Currency vales, cartasFrete, suprimento, acrescimos;
    kvt::Currency valorTanque2;
    bool temMovimento = false;
};

// The gathering of every figure of a run. The number of statements it sends does not depend on
// the rows read: the cost of the last delivery is read once per fuel.
class ApuracaoMovimentoBomba {
public:
    explicit ApuracaoMovimentoBomba(TabelasMovimentoBomba tabelas) : tabelas_(std::move(tabelas)) {}

    FigurasMovimentoBomba Apura(const SelecaoMovimentoBomba& s, bool caixaUnificado);
    // Cost per litre of the fuel's last delivery before the day after `data` (0 when none).
    kvt::Currency CustoUltimaEntrada(const QString& tipoCombustivel, const QDate& data);

    // The cash compositions of the selection: the shift's (movement type 1), the oil cash's (2)
    // and every type above 0 together.
    struct Composicoes {
        Composicao turno, oleo, todas;
    };
    Composicoes CarregaComposicoes(const SelecaoMovimentoBomba& s);

private:
    TabelasMovimentoBomba tabelas_;
    QMap<QString, kvt::Currency> custos_;
    QDate dataCustos_;
};

// Amounts as the report rounds them: to two places, half away from zero.
kvt::Currency DuasCasas(kvt::Currency v);
// a / b to `casas` places (at most four), half away from zero; b not 0.
kvt::Currency Quociente(kvt::Currency a, kvt::Currency b, int casas);

class emissao_movimento_bomba : public RelatorioBombas {
    Q_OBJECT
public:
    explicit emissao_movimento_bomba(QWidget* parent = nullptr);

    QComboBox* cbo_periodo_i;
    QComboBox* cbo_periodo_f;
    QLineEdit* txt_ilha_i;
    QLineEdit* txt_ilha_f;

public Q_SLOTS:
    void Form_Activate();
    void msk_data_KeyPress(int& keyAscii);
    void msk_data_i_KeyPress(int& keyAscii);
    void msk_data_f_KeyPress(int& keyAscii);
    void cbo_periodo_i_KeyPress(int& keyAscii);
    void cbo_periodo_f_KeyPress(int& keyAscii);
    void txt_ilha_i_KeyPress(int& keyAscii);
    void txt_ilha_f_KeyPress(int& keyAscii);
    void msk_data_i_GotFocus();
    void cbo_periodo_i_GotFocus();
    void cbo_periodo_f_GotFocus();
    void msk_data_f_GotFocus();
    void txt_ilha_i_GotFocus();
    void txt_ilha_f_GotFocus();
    void msk_data_i_LostFocus();
    void cmd_data_Click();
    void cmd_data_i_Click();
    void cmd_data_f_Click();

protected:
    bool ValidaCampos() override;
    bool GeraRelatorio(bool imprimir) override;

private:
    SelecaoMovimentoBomba selecao() const;
    void ImprimeRelatorio(const FigurasMovimentoBomba& f, const SelecaoMovimentoBomba& s, ApuracaoMovimentoBomba& apuracao,
                          bool contabil, bool imprimir);
    void AvancaData(bool contabil);
    TabelasMovimentoBomba tabelas_;
};

}  // namespace kvt::pumps
