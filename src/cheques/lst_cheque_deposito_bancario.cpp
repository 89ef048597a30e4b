/*
 * Prints two cover summaries of cheques for bank deposit as 80-column text scripts: lots of
 * at-sight cheques first, then custody slips. GeraRelatorio takes the totals of the companies from
 * three queries over the same date range, then runs one loop body twice, choosing by the flag
 * lotes which totals, titles and numbering to use. Padroes fills the fields and ValidaCampos
 * checks them; the remittance and slip numbers are read again as integers while the lines are
 * built. A summary without amounts is left out, and the result tells whether at least one was
 * shown.
 */
#include "cheques/lst_cheque_deposito_bancario.h"

#include "platform/format.h"
#include "records/cConfiguracaoDepositoBancario.h"
#include "records/cMovimentoCheque.h"
#include "records/cMovimentoChequeAvista.h"
#include "shell/event_wiring.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_variaveis_globais.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace kvt::cheques {

using kvt::shell::LinhaModelo;
using kvt::shell::RoteiroTexto;

namespace {

const QString kReguaSumario = QStringLiteral("+------+------+------+------+----------------+----------------+----------------+");
const QString kValorSumario = QStringLiteral("###,###,##0.00");
// Companies are visited by number from 1 up to this one, so the limit must grow with the highest
// company number in use: a company 12 would get neither a line nor a share in the totals.
constexpr int kUltimaEmpresaSumario = 11;

}  // namespace

lst_cheque_deposito_bancario::lst_cheque_deposito_bancario(QWidget* parent)
    : ListaCheques(QStringLiteral("lst_cheque_deposito_bancario"), QStringLiteral("Emissão do Sumário p/ Depósito Bancário"),
                   parent)
{
    cmd_visualizar->setToolTip(QStringLiteral("Visualiza o sumário de cheques para depósito bancário."));
    cmd_imprimir->setToolTip(QStringLiteral("Imprime o sumário de cheques para depósito bancário."));
    txt_remessa = kvt::shell::Campo(frm_dados, "txt_remessa");
    txt_bordero = kvt::shell::Campo(frm_dados, "txt_bordero");
    linha(QStringLiteral("&Remessa"), txt_remessa);
    linha(QStringLiteral("&Borderô"), txt_bordero);
    ligaDatas(txt_remessa);
    // Makes a key handler that moves on at Enter and filters other keys as digits. The returned
    // lambda copies the pointer proximo, so it stays usable after this helper goes out of scope.
    auto numero = [](QWidget* proximo) {
        return [proximo](int& k) {
            if (kvt::shell::TeclaEnter(k)) proximo->setFocus();
            else FiltraTeclaNumero(k);
        };
    };
    // Leaving the slip field pads its number to three digits: 7 becomes 007. Text that is not a
    // number converts to 0 and shows as 000, which ValidaCampos then refuses.
    eventos()
        .keyPress(txt_remessa, numero(txt_bordero))
        .keyPress(txt_bordero, numero(cmd_imprimir))
        .lostFocus(txt_bordero, [this] { txt_bordero->setText(Format(txt_bordero->text().toInt(), QStringLiteral("000"))); });
}

void lst_cheque_deposito_bancario::Padroes()
{
    msk_data->setText(kvt::shell::DataTexto(gDataDef));
    msk_data_i->setText(kvt::shell::DataTexto(gDataDef.addDays(-1)));
    msk_data_f->setText(kvt::shell::DataTexto(gDataDef.addDays(-1)));
    txt_remessa->setText(QStringLiteral("1"));
    txt_bordero->setText(QStringLiteral("1"));
    cmd_imprimir->setFocus();
}

// Checks the dates first, then the two numbers. toInt gives 0 for blank or unreadable text, so the
// single test for zero or less covers a missing number as well.
bool lst_cheque_deposito_bancario::ValidaCampos()
{
    if (!ValidaDatas(QStringLiteral("Data final deve ser maior que a data inicial."))) return false;
    if (txt_remessa->text().toInt() <= 0) return Recusa(txt_remessa, QStringLiteral("Informe o número da remessa."));
    if (txt_bordero->text().toInt() <= 0) return Recusa(txt_bordero, QStringLiteral("Informe o número do borderô."));
    return true;
}

bool lst_cheque_deposito_bancario::GeraRelatorio(bool imprimir)
{
    // Every company's amounts in one grouped query a table.
    cMovimentoCheque cheques;
    // The first two results are added together for the lots; the third alone feeds the slips. The
    // two calls on cheques differ just in the last argument, V or P.
    const auto vistaTabela = cMovimentoChequeAvista{}.TotalizaEmpresas(dataInicial(), dataFinal());
    const auto vistaPre = cheques.TotalizaEmpresas(dataInicial(), dataFinal(), QStringLiteral("1"), QStringLiteral("9"),
                                                   QStringLiteral("0"), QStringLiteral("V"));
    const auto custodia = cheques.TotalizaEmpresas(dataInicial(), dataFinal(), QStringLiteral("1"), QStringLiteral("9"),
                                                   QStringLiteral("0"), QStringLiteral("P"));
    const ConfiguracaoDepositoBancario config = ConfiguracaoDepositoBancario::Le(0);
    const QString grupo = LeIni(QStringLiteral("GRUPO DE EMPRESAS"), QStringLiteral("Nome do Grupo"), gArquivoIni);
    bool emitido = false;
    for (const bool lotes : {true, false}) {
        RoteiroTexto r;
        cMovimentoCheque::Totais total;
        // Starts one below the typed number because it is raised before a line is written. With 7
        // typed and amounts in companies 2 and 5, the slips are numbered 0007 and 0008.
        int bordero = txt_bordero->text().toInt() - 1;
        auto cabecalho = [&] {
            r.iniciaPagina();
            r.cabecalho(kvt::shell::Regua(80));
            r.cabecalho(QStringLiteral("| ") + grupo.left(40).leftJustified(40) + QStringLiteral("                         Página, ") +
                        Format(r.pagina(), QStringLiteral("000")) + QStringLiteral(" |"));
            r.cabecalho((lotes ? QStringLiteral("| SUMÁRIO DE LOTES (CHEQUES A VISTA)                       Vudezov, ")
                               : QStringLiteral("| SUMÁRIO DE BORDERÔ (CHEQUES PRE-DATADOS)                 Vudezov, ")) +
                        msk_data->text() + QStringLiteral(" |"));
            r.cabecalho(QStringLiteral("| Referente a.: ") + msk_data_i->text() + QStringLiteral(" a ") + msk_data_f->text() +
                        QString(40, u' ') + u'|');
            r.cabecalho(kReguaSumario);
            r.cabecalho(lotes ? QStringLiteral("| AGEN | REM. | LOTE | DOCS.|   VALOR CAPA   | TOTAL DIGITADO |    DIFERENÇA   |")
                              : QStringLiteral("| POLO | REM. | BORD.| DOCS.|   VALOR CAPA   | TOTAL DIGITADO |    DIFERENÇA   |"));
            r.cabecalho(kReguaSumario);
        };
        for (int empresa = 1; empresa <= kUltimaEmpresaSumario; ++empresa) {
            cMovimentoCheque::Totais t = lotes ? vistaTabela.value(empresa) : custodia.value(empresa);
            if (lotes) {
                t.valor += vistaPre.value(empresa).valor;
                t.quantidade += vistaPre.value(empresa).quantidade;
            }
            // Skipping comes before the slip number is raised, so a company without an amount
            // leaves no gap in the numbering.
            if (!(t.valor > kvt::Currency{})) continue;
            if (!lotes) ++bordero;
            // The heading waits for the first company with an amount; after that, a page past 54
            // lines is closed with a rule and a new one begins under the same heading.
            if (!r.aberto()) {
                cabecalho();
            } else if (r.linhas() > 54) {
                r.cabecalho(kReguaSumario);
                r.diretiva(QStringLiteral("@@Printer.NewPage"));
                cabecalho();
            }
            // A lot carries the company's own number, a slip the running number. The same total
            // goes into the cover and typed-amount columns, so the difference is written as a
            // fixed zero.
            r.imprime(LinhaModelo(QStringLiteral("|      |      |      |      |                |                |                |"))
                          .escreve(3, lotes ? config.CodigoAgencia : config.CodigoClienteCustodia, 4)
                          .escreve(10, Format(txt_remessa->text().toInt(), QStringLiteral("0000")))
                          .escreve(17, Format(lotes ? empresa : bordero, QStringLiteral("0000")))
                          .direita(27, Format(t.quantidade, QStringLiteral("###0")))
                          .direita(44, Format(t.valor, kValorSumario))
                          .direita(61, Format(t.valor, kValorSumario))
                          .direita(78, Format(kvt::Currency{}, kValorSumario)));
            total.valor += t.valor;
            total.quantidade += t.quantidade;
        }
        // Without an amount nothing is shown in this pass, but the loop goes on: the slips may
        // have amounts when the lots have none.
        if (!(total.valor > kvt::Currency{})) continue;
        r.cabecalho(kReguaSumario);
        r.cabecalho(LinhaModelo(QStringLiteral("|        TOTAL GERAL |      |                |                |                |"))
                        .direita(27, Format(total.quantidade, QStringLiteral("###0")))
                        .direita(44, Format(total.valor, kValorSumario))
                        .direita(61, Format(total.valor, kValorSumario))
                        .direita(78, Format(kvt::Currency{}, kValorSumario)));
        r.cabecalho(QStringLiteral("+--------------------+------+----------------+----------------+----------------+"));
        r.fonte(QStringLiteral("Draft 10cpi"));
        r.cabecalho(QStringLiteral("  "));
        r.mostra(QStringLiteral("Relatório de Cheque p/ Depósito Bancário"), imprimir);
        emitido = true;
    }
    return emitido;
}

}  // namespace kvt::cheques
