/*
 * Prints the cheques in collection of the current company as a fixed-width text listing. The
 * screen checks the emission date and then builds one report object per run, which reads the rows,
 * opens a page at the first of them, adds up value and count as it writes each line, and ends with
 * a total row before showing or printing the script. The date appears only in the page title and
 * does not filter the cheques.
 */
#include "cheques/relatorio_cheque_cobranca.h"

#include "platform/db/conexao.h"
#include "platform/format.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_relatorio_texto.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QLineEdit>
#include <QPushButton>

namespace kvt::cheques {

using kvt::shell::LinhaModelo;

namespace {

const QString kTela = QStringLiteral("relatorio_cheque_cobranca");
// A new page starts when the page already holds more than this many lines: 57 to a page.
constexpr int kLinhasPagina = 56;

// These numbers are the columns of the vertical bars in a 137-column line, counted from 1: the 7
// characters of " BANCO " after the bar in column 1 put the next bar in column 9. Rule, detail
// line and the titles written in cabecalho must keep the same positions, or the columns no longer
// line up.
const QString kRegua = kvt::shell::Regua(137, {9, 17, 30, 39, 55, 98, 121});
const QString kLinha = kvt::shell::Moldura(137, {9, 17, 30, 39, 55, 98, 121});
// The total row has bars at 39, 55 and 98 only, so its closing rule leaves out the others.
const QString kReguaTotal = kvt::shell::Regua(137, {39, 55, 98});

// Serves one run: total and count grow with each detail line and are not reset, so a second emite
// on the same object would add to the first.
class RelatorioCobranca {
public:
    explicit RelatorioCobranca(const QString& data) : data_(data) {}

    bool emite(bool imprimir)
    {
        // Drawer order within the company, as its index "id_emitente" reads.
        const auto rs = gConexao->AbreRecordset(
            QStringLiteral("SELECT [Numero do Banco], [Numero da Agencia], [Numero da Conta], [Numero do Cheque], Valor,"
                           " Emitente, Motivo FROM Cheque_Cobranca WHERE Empresa = ?"
                           " ORDER BY Emitente, [Numero do Banco], [Numero da Agencia], [Numero da Conta], [Numero do Cheque]"),
            {gEmpresa});
        // The first row opens the report, so an empty result leaves the script unopened and is
        // told apart after the loop. Fullness is tested before a cheque is written, so when the
        // last cheque fills a page the total follows it there instead of opening a page of its
        // own.
        for (int i = 0; i < rs.count(); ++i) {
            if (!roteiro_.aberto()) {
                cabecalho();
            } else if (roteiro_.linhas() > kLinhasPagina) {
                // The old page gets its closing rule before the page feed, and the new one its
                // titles after it.
                roteiro_.cabecalho(LinhaModelo(kRegua).escreve(59, QStringLiteral(" Varneto Informatica. ")));
                roteiro_.diretiva(QStringLiteral("@@Printer.NewPage"));
                cabecalho();
            }
            detalhe(rs, i);
        }
        if (!roteiro_.aberto()) return false;
        roteiro_.cabecalho(kRegua);
        // The total uses position 53 like the value in detalhe, which sets it under the column it
        // adds up.
        roteiro_.cabecalho(
            LinhaModelo(QStringLiteral("|                            ** TOTAL |               |                                          |"
                                       "                                      |"))
                .direita(53, Format(total_, QStringLiteral("##,###,##0.00")))
                .escreve(57, QStringLiteral("** NÚMERO DE CHEQUES"))
                .direita(81, Format(quantidade_, QStringLiteral("####"))));
        roteiro_.cabecalho(kvt::shell::ComBanner(kReguaTotal, 59));
        roteiro_.fonte(QStringLiteral("Draft 10cpi"));
        roteiro_.cabecalho(QStringLiteral("  "));
        roteiro_.mostra(QStringLiteral("Relatório de Cheque em Cobrança"), imprimir);
        return true;
    }

private:
    // The title box is 80 columns wide and the table 137. At 17 characters to the inch the table
    // takes about 8 inches, as 80 columns do at 10 to the inch, hence the change of font between
    // the two.
    void cabecalho()
    {
        roteiro_.iniciaPagina();
        roteiro_.cabecalho(kvt::shell::Regua(80));
        // The company name is cut and padded to exactly 40 characters, which keeps the right
        // border in place for short and long names.
        roteiro_.cabecalho(QStringLiteral("| ") + gNomeEmpresa.left(40).leftJustified(40) + QStringLiteral("                         Página, ") +
                           Format(roteiro_.pagina(), QStringLiteral("000")) + QStringLiteral(" |"));
        roteiro_.cabecalho(QStringLiteral("| RELAÇÃO DOS CHEQUES EM COBRANÇA                          Vudezov, ") + data_ +
                           QStringLiteral(" |"));
        roteiro_.fonte(QStringLiteral("Sans Serif 17cpi"));
        roteiro_.negrito(false);
        roteiro_.cabecalho(kRegua);
        roteiro_.cabecalho(QStringLiteral("| BANCO |AGENCIA| N.DA CONTA | CHEQUE |VALOR DO CHEQUE| NOME DO EMITENTE                         |"
                                          " MOTIVO               |               |"));
        roteiro_.cabecalho(kRegua);
    }

    void detalhe(const kvt::db::Recordset& rs, int i)
    {
        const kvt::Currency valor = rs.at(i, 4).toCurrency();
        roteiro_.fonte(QStringLiteral("Sans Serif 17cpi"));
        // Agency and cheque number are stored as text and turned into numbers for the mask, so
        // text that is not a number counts as 0. The account is written as the text it is.
        roteiro_.imprime(LinhaModelo(kLinha)
                             .direita(6, Format(rs.at(i, 0).toInt(), QStringLiteral("###")))
                             .direita(15, Format(rs.at(i, 1).toString().trimmed().toLongLong(), QStringLiteral("####")))
                             .escreve(19, rs.at(i, 2).toString(), 10)
                             .direita(37, Format(rs.at(i, 3).toString().trimmed().toLongLong(), QStringLiteral("######")))
                             .direita(53, Format(valor, QStringLiteral("##,###,##0.00")))
                             .escreve(57, rs.at(i, 5).toString(), 40)
                             .escreve(100, rs.at(i, 6).toString(), 20));
        total_ += valor;
        ++quantidade_;
    }

    QString data_;
    kvt::shell::RoteiroTexto roteiro_;
    kvt::Currency total_;
    int quantidade_ = 0;
};

}  // namespace

relatorio_cheque_cobranca::relatorio_cheque_cobranca(QWidget* parent)
    : RelatorioComDatas(kTela, QStringLiteral("Relação dos Cheques em Cobrança"), false, parent)
{
    setTabOrder(msk_data, cmd_imprimir);
    eventos()
        .activate([this] { Form_Activate(); })
        .keyPress(msk_data, [this](int& k) { msk_data_KeyPress(k); })
        .click(cmd_data, [this] { cmd_data_Click(); });
    CentralizaForm(this);
}

// Runs at each activation and writes an audit row each time. The default date and the focus are
// set only while no valid date is in the box, so coming back to the screen keeps what was typed.
void relatorio_cheque_cobranca::Form_Activate()
{
    GravaAuditoria(1, kTela, kvt::shell::AuditoriaAbertura);
    if (dataEmissao().isValid()) return;
    msk_data->setText(kvt::shell::DataTexto(gDataDef));
    cmd_imprimir->setFocus();
}

void relatorio_cheque_cobranca::msk_data_KeyPress(int& k)
{
    if (kvt::shell::TeclaEnter(k)) cmd_imprimir->setFocus();
}

void relatorio_cheque_cobranca::cmd_data_Click() { Calendario(msk_data, cmd_imprimir, cmd_imprimir, QStringLiteral(" ")); }

bool relatorio_cheque_cobranca::ValidaCampos()
{
    if (!dataEmissao().isValid()) return Recusa(msk_data, QStringLiteral("Informe a data de emissão."));
    return true;
}

// A new report object for each call starts total, count and pages afresh, for the preview as for
// the printer.
bool relatorio_cheque_cobranca::GeraRelatorio(bool imprimir)
{
    return RelatorioCobranca(msk_data->text()).emite(imprimir);
}

}  // namespace kvt::cheques
