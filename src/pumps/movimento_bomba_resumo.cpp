// The fuel sales summary of the pump movement screen: per nozzle the opening and closing
// readings, the litres and their value, then the totals by fuel and overall; on the fiscal printer
// as a management report of 48 columns, or in the preview as a print script of 68 columns.

#include "pumps/movimento_bomba.h"

#include "devices/bematech.h"
#include "fiscal/kvt_fiscal.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "records/cBomba.h"
#include "records/cSituacaoBico.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_relatorio_texto.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QSerialPort>
#include <exception>

namespace kvt::pumps {

using kvt::Currency;
using kvt::shell::LinhaModelo;
namespace ui = kvt::ui;

namespace {

const QString kLeitura = QStringLiteral("###,##0.00");
const QString kLitrosBico = QStringLiteral("##,##0.00");

// One fuel line of the preview: codigo is compared with the movement's fuel code, linha is the 68
// column row its sums are written into. The array is local to ImprimeResumoVenda, so the sums
// start afresh on each call.
struct TotalCombustivel {
    const char* codigo;
    const char* linha;
    Currency litros, valor;
};

}  // namespace

// Both sources end in the same four figures per nozzle, opening, closing, litres and price, so one
// loop feeds the printer text and the preview alike. In the "Automacao" mode they are read from
// the stored movement of the shift; in the others the litres are worked out from the nozzle's
// present reading.
void movimento_bomba::ImprimeResumoVenda(const QString& modo)
{
    const bool automacao = modo == u"Automacao";
    bool impressora = false;
    QDate data;
    int periodo = 0;
    if (automacao) {
        // The second button is the default, so a plain Enter answers no and leads to the preview.
        impressora = ui::MsgBox(QStringLiteral("Deseja Imprimir o resumo de venda?"), ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2,
                                QStringLiteral("Resumo de Venda!")) == ui::vbYes;
        // The open port is how AoFechar knows that a reading run took place; it has made that test
        // by now, so the port can be closed.
        if (MSCommAutomacao->isOpen()) MSCommAutomacao->close();
        data = dataAutomacao_;
        periodo = periodoAutomacao_;
    } else {
        // Date and period are the second and third fields of gString, so they must be taken before
        // the preview clears it at the end. A period that is no number becomes 0.
        data = LeData(RetiraGString(2));
        periodo = RetiraGString(3).toInt();
    }
    kvt::shell::RoteiroTexto roteiro;
    if (!impressora) {
        roteiro.abre();
        roteiro.imprime(QStringLiteral("+------------------------------------------------------------------+"));
        roteiro.imprime(QStringLiteral("| RELATORIO DE RESUMO DE VENDAS DE COMBUSTIVEIS                    |"));
        roteiro.imprime(LinhaModelo(QStringLiteral("| REFERENTE A.: __/__/____    DO PERIODO.: _                       |"))
                            .escreve(17, data.toString(QStringLiteral("dd/MM/yyyy")), 10)
                            .escreve(44, QString::number(periodo), 1));
        roteiro.imprime(QStringLiteral("+------+--------------+--------------+--------------+--------------+"));
        roteiro.imprime(QStringLiteral("| BICO |   ABERTURA   |  ENCERRANTE  | QTD.  LITROS | VALOR  VENDA |"));
        roteiro.imprime(QStringLiteral("+------+--------------+--------------+--------------+--------------+"));
    }
    // The printer text carries no line breaks. Each piece added is exactly 48 characters, so the
    // lines fall under each other only while the templates keep that width; the right edges 13,
    // 25, 36 and 48 match this heading.
    QString relatorio = QStringLiteral("BC   ABERTURA  ENCERRANTE     LITROS       VALOR");
    TotalCombustivel combustiveis[] = {{"A", "|                       ALCOOL       |              |              |", {}, {}},
                                       {"D", "|                       DIESEL       |              |              |", {}, {}},
                                       {"G", "|                       GASOLINA     |              |              |", {}, {}}};
    Currency totalLitros, totalValor;
    for (int bico = 1; bico <= quantidadeBicos_; ++bico) {
        cMovimentoBomba m;
        m.setTabela(tabela_);
        Currency abertura, encerrante, litros, preco;
        if (automacao) {
            // 999 is also what SubCaixaTela gives when no sub-till is ticked. A nozzle without a
            // movement is left out of lines and totals.
            if (!m.LocalizarCodigo(gEmpresa, data, periodo, bico, 999)) continue;
            abertura = m.Abertura;
            encerrante = m.Encerrante;
            litros = m.QuantidadeSaida;
            preco = m.PrecoVenda;
        } else {
            if (!m.LocalizarBomba(gEmpresa, data, periodo, bico)) continue;
            // The stored closing reading serves as the opening and the nozzle's present reading as
            // the closing: stored 1.500,00 and present 1.620,00 make 120,00 litres.
            abertura = m.Encerrante;
            cSituacaoBico situacao;
            encerrante = situacao.LocalizarCodigo(gEmpresa, bico) ? situacao.Encerrante : Currency{};
            litros = encerrante - abertura;
            cBomba cadastro;
            preco = cadastro.LocalizarCodigo(gEmpresa, bico) ? cadastro.PrecoVenda : Currency{};
        }
        const QString combustivel = m.TipoCombustivel.trimmed();
        // Rounded per nozzle before it is added, so the total equals the sum of the printed
        // values: 10,50 litres at 2,99 are 31,395 and count as 31,40.
        const Currency valor = (litros * preco).round(2, kvt::Rounding::HalfAwayFromZero);
        totalLitros += litros;
        totalValor += valor;
        for (TotalCombustivel& t : combustiveis)
            if (combustivel == QLatin1String(t.codigo)) {
                // Only a code equal to A, D or G reaches a fuel line; other codes count in the
                // overall totals alone.
                t.litros += litros;
                t.valor += valor;
            }
        relatorio += LinhaModelo(QStringLiteral(" )       0,00        0,00       0,00        0,00"))
                         .escreve(1, QString::number(bico).left(1))
                         .direita(13, Format(abertura, kLeitura))
                         .direita(25, Format(encerrante, kLeitura))
                         .direita(36, Format(litros, kLitrosBico))
                         .direita(48, Format(valor, kLeitura))
                         .texto();
        if (!impressora)
            roteiro.imprime(LinhaModelo(QStringLiteral("|      |              |              |              |              |"))
                                .escreve(4, Format(bico, QStringLiteral("00")))
                                .direita(21, Format(abertura, kLeitura))
                                .direita(35, Format(encerrante, kLeitura))
                                .direita(51, Format(litros, kLitrosBico))
                                .direita(66, Format(valor, kLeitura)));
    }
    relatorio += LinhaModelo(QStringLiteral("          TOTAL DO CAIXA:       0,00        0,00"))
                     .direita(36, Format(totalLitros, kLeitura))
                     .direita(48, Format(totalValor, kLeitura))
                     .texto();
    if (impressora) {
        int retorno = 0;
        try {
            retorno = kvt::devices::bematech::Bematech_FI_RelatorioGerencial(relatorio);
            kvt::devices::bematech::Bematech_FI_FechaRelatorioGerencial();
        } catch (const std::exception&) {
            // An exception from either printer call counts as 0, so it ends in the same message as
            // a refusal; only 1 is taken as success.
            retorno = 0;
        }
        // A report the printer refused is told in its terms.
        if (retorno != 1) ui::MsgBox(MensagemRetornoBematech(retorno), ui::vbCritical, QStringLiteral("Resumo de Venda!"));
        return;
    }
    roteiro.imprime(QStringLiteral("+------+--------------+--------------+--------------+--------------+"));
    for (const TotalCombustivel& t : combustiveis)
        roteiro.imprime(LinhaModelo(QString::fromLatin1(t.linha)).direita(52, Format(t.litros, kLeitura)).direita(66, Format(t.valor, kLeitura)));
    roteiro.imprime(QStringLiteral("+------------------------------------+--------------+--------------+"));
    roteiro.imprime(LinhaModelo(QStringLiteral("|                       TOTAL        |              |              |"))
                        .direita(52, Format(totalLitros, kLeitura))
                        .direita(66, Format(totalValor, kLeitura)));
    roteiro.imprime(QStringLiteral("+--- Varneto Informatica. -----------+--------------+--------------+"));
    roteiro.mostra(QStringLiteral("Resumo de Venda da Automaçao"), false);
    // AoFechar writes its own answer into gString after this call, so clearing it here does not
    // lose that answer.
    gString.clear();
}

}  // namespace kvt::pumps
