/*
 * Prints, for a period, one row per nozzle with its opening reading, closing reading and litres
 * sold, then the stock of each tank on the day after the period. The constructor picks the pump
 * and measurement tables by user and wires the events; activation proposes the dates, Enter walks
 * through the fields to the view button, and `GeraRelatorio` builds the whole text from the dates
 * entered. Readings and sales come from separate queries, so a row whose figures disagree is
 * starred.
 */
#include "pumps/relatorio_demonstracao_encerrante.h"

#include "platform/clock.h"
#include "platform/format.h"
#include "records/cBomba.h"
#include "records/cCombustivel.h"
#include "records/cConfiguracao.h"
#include "records/cMedicaoCombustivel.h"
#include "records/cMovimentoBomba.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_listas_empresas.h"
#include "shell/kvt_relatorio_texto.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

namespace kvt::pumps {

using kvt::shell::LinhaModelo;

namespace {

// The bars stand at columns 1, 12, 17, 35, 50, 65 and 80; the heading and row templates in
// `GeraRelatorio` repeat them, so a change of width has to be made in all of them and in the
// column numbers written to.
const QString kReguaBicos = QStringLiteral(
    "+----------+----+-----------------+--------------+--------------+--------------+");
const QString kReguaTanques = QStringLiteral("         +----------------------+--------+--------------+         ");
const QString kLeituras = QStringLiteral("#####,##0.00");


}  // namespace

lst_demonstracao_encerrante::lst_demonstracao_encerrante(QWidget* parent)
    : RelatorioBombas(QStringLiteral("lst_demonstracao_encerrante"), QStringLiteral("Demonstração dos Encerrantes"),
                      true, parent)
{
    // The tables are chosen once, here, while the report title and the audit text ask
    // `UsuarioLmc()` again when they are written.
    const bool lmc = UsuarioLmc();
    tabelaBomba_ = lmc ? QStringLiteral("Movimento_Bomba_LMC") : QStringLiteral("Movimento_Bomba");
    tabelaMedicao_ = lmc ? QStringLiteral("MedicaoCombustivelLMC") : QStringLiteral("MedicaoCombustivel");
    eventos()
        .activate([this] { Form_Activate(); })
        .keyPress(msk_data, [this](int& k) { msk_data_KeyPress(k); })
        .keyPress(msk_data_i, [this](int& k) { msk_data_i_KeyPress(k); })
        .keyPress(msk_data_f, [this](int& k) { msk_data_f_KeyPress(k); })
        .gotFocus(msk_data_i, [this] { msk_data_i_GotFocus(); })
        .gotFocus(msk_data_f, [this] { msk_data_f_GotFocus(); })
        .click(cmd_data, [this] { cmd_data_Click(); })
        .click(cmd_data_i, [this] { cmd_data_i_Click(); })
        .click(cmd_data_f, [this] { cmd_data_f_Click(); });
    CentralizaForm(this);
}

// The first activation proposes the whole previous month.
void lst_demonstracao_encerrante::Form_Activate()
{
    // Audited before the early return, so every activation is recorded, while dates already
    // entered survive a return to the screen.
    GravaAuditoria(1, nomeTela(), kvt::shell::AuditoriaAbertura, UsuarioLmc() ? QStringLiteral("LMC") : QString());
    if (dataEmissao().isValid()) return;
    // On 15/03/2024 the proposal is issue date 15/03/2024 and period 01/02/2024 to 29/02/2024.
    const QDate hoje = kvt::clock::today();
    msk_data->setText(DataTexto(hoje));
    msk_data_i->setText(PrimeiroDiaMesAnterior(hoje));
    msk_data_f->setText(UltimoDiaMesAnterior(hoje));
    msk_data_i->setFocus();
}

void lst_demonstracao_encerrante::msk_data_KeyPress(int& keyAscii)
{
    if (TeclaEnter(keyAscii)) msk_data_i->setFocus();
}

void lst_demonstracao_encerrante::msk_data_i_KeyPress(int& keyAscii)
{
    if (TeclaEnter(keyAscii)) msk_data_f->setFocus();
}

void lst_demonstracao_encerrante::msk_data_f_KeyPress(int& keyAscii)
{
    if (TeclaEnter(keyAscii)) cmd_visualizar->setFocus();
}

// Selects the five characters of `dd/mm`, so typing over 01/02/2024 replaces day and month and
// leaves the year.
void lst_demonstracao_encerrante::msk_data_i_GotFocus() { msk_data_i->setSelection(0, 5); }
void lst_demonstracao_encerrante::msk_data_f_GotFocus() { msk_data_f->setSelection(0, 5); }

void lst_demonstracao_encerrante::cmd_data_Click()
{
    Calendario(msk_data, msk_data_i, cmd_visualizar, QStringLiteral(" "));
}

void lst_demonstracao_encerrante::cmd_data_i_Click()
{
    Calendario(msk_data_i, msk_data_f, cmd_visualizar, QStringLiteral(" "));
}

void lst_demonstracao_encerrante::cmd_data_f_Click()
{
    Calendario(msk_data_f, cmd_visualizar, cmd_visualizar, QStringLiteral(" "));
}

bool lst_demonstracao_encerrante::ValidaCampos()
{
    return ValidaDatas(QStringLiteral("Data final deve ser maior que a data inicial."));
}

// Gives, for example, `Ref:01/02/2024 a 29/02/2024`; the flag is ignored, so both kinds of run are
// described alike.
QString lst_demonstracao_encerrante::TextoAuditoria(bool) const
{
    return QStringLiteral("Ref:") + msk_data_i->text() + QStringLiteral(" a ") + msk_data_f->text();
}

bool lst_demonstracao_encerrante::GeraRelatorio(bool imprimir)
{
    const QDate inicio = dataInicial();
    const QDate fim = dataFinal();
    // Nozzles are taken as numbered from 1 to this count. It stays 0 when the company has no
    // configuration, and the nozzle loop is then skipped.
    int bicos = 0;
    {
        cConfiguracao c;
        if (c.LocalizarCodigo(gEmpresa)) bicos = c.QuantidadeBicos;
    }
    kvt::shell::RoteiroTexto r;
    // Called for the first page and again after each page break. The page is started first because
    // the heading prints `r.pagina()`, padded to three digits: page 2 shows as 002.
    auto cabecalho = [&] {
        r.iniciaPagina();
        r.diretiva(QStringLiteral("@@Printer.Print \" \""));
        r.fonte(QStringLiteral("Draft 10cpi"));
        r.diretiva(QStringLiteral("@@Printer.CurrentY = 0"));
        r.cabecalho(QStringLiteral("+------------------------------------------------------------------------------+"));
        r.negrito(true);
        r.cabecalho(LinhaModelo(QStringLiteral("|                                                                  Página: ___ |"))
                        .escreve(3, gNomeEmpresa, 40)
                        .escreve(76, Format(r.pagina(), QStringLiteral("000")), 3));
        r.negrito(false);
        r.cabecalho(LinhaModelo(QStringLiteral("| DEMONSTRATIVO DOS ENCERRANTES                            Vudezov, __/__/____ |"))
                        .escreve(33, UsuarioLmc() ? QStringLiteral("DO LMC    ") : QStringLiteral("DAS BOMBAS"), 10)
                        .escreve(69, msk_data->text(), 10));
        r.cabecalho(LinhaModelo(QStringLiteral("| REFERENTE A.: __/__/____ A __/__/____                                        |"))
                        .escreve(17, DataTexto(inicio), 10)
                        .escreve(30, DataTexto(fim), 10));
        LinhaModelo marca(QStringLiteral("| TODAS AS BOMBAS SÃO DA MARCA:                                                |"));
        // The brand stays blank unless the company is in this list.
        if (kvt::shell::EmpresaNaLista(QStringLiteral("EmpresasBombasWayne"))) marca.escreve(33, QStringLiteral("WAYNE     "));
        r.cabecalho(marca);
        r.fonte(QStringLiteral("Draft 10cpi"));
        r.cabecalho(kReguaBicos);
        r.cabecalho(QStringLiteral("|  NUMERO  |COD.| COMBUSTIVEL     |   ABERTURA   |  ENCERRANTE  |    LITROS    |"));
        r.cabecalho(LinhaModelo(QStringLiteral("| DE SERIE |BICO|                 |  __/__/____  |  __/__/____  |   VENDIDOS   |"))
                        .escreve(38, DataTexto(inicio), 10)
                        .escreve(53, DataTexto(fim), 10));
        r.cabecalho(kReguaBicos);
    };
    const QString rodape = kvt::shell::ComBanner(kReguaBicos, 5);

    cMovimentoBomba movimento;
    movimento.setTabela(tabelaBomba_);
    cCombustivel combustivel;
    cBomba bomba;
    for (int i = 1; i <= bicos; ++i) {
        // One movement object serves both lookups, so the opening reading and fuel are copied out
        // before the closing lookup reuses it. A missing reading counts as zero, and the fuel of
        // the closing record wins over that of the opening one.
        const bool achouAbertura = movimento.LocalizarAbertura(gEmpresa, inicio, i, 0);
        const kvt::Currency abertura = achouAbertura ? movimento.Abertura : kvt::Currency();
        QString tipo = achouAbertura ? movimento.TipoCombustivel : QString();
        const bool achouEncerrante = movimento.LocalizarEncerramento(gEmpresa, fim, i, 0);
        const kvt::Currency encerrante = achouEncerrante ? movimento.Encerrante : kvt::Currency();
        if (achouEncerrante) tipo = movimento.TipoCombustivel;
        // Summed from the recorded sales, not derived from the two readings, which is what makes
        // the comparison below meaningful.
        const kvt::Currency litros = movimento.TotalizaQuantidadeSaida(gEmpresa, inicio, fim, i, 1, 9, QString());
        const bool temBomba = bomba.LocalizarCodigo(gEmpresa, i);
        // A nozzle without movement at either end shows its register's fuel.
        if (!achouAbertura && !achouEncerrante && temBomba) tipo = bomba.TipoCombustivel;
        const QString nome = combustivel.LocalizarCodigo(gEmpresa, tipo) ? combustivel.Nome : QString();

        // Page 0 means nothing has been started yet. From 60 lines on, the footer closes the table
        // and the new page is requested before its heading is written.
        if (r.pagina() == 0) cabecalho();
        else if (r.linhas() >= 60) {
            r.cabecalho(rodape);
            r.diretiva(QStringLiteral("@@Printer.NewPage"));
            cabecalho();
        }
        LinhaModelo linha(QStringLiteral("|          |    |                 |              |              |              |"));
        if (temBomba) linha.escreve(3, bomba.NumeroSerie, 9);
        linha.direita(15, Format(i, QStringLiteral("#0")))
            .escreve(19, nome, 15)
            .direita(48, Format(abertura, kLeituras))
            .direita(63, Format(encerrante, kLeituras))
            .direita(78, Format(litros, kLeituras));
        // Opening 1.000,00 and closing 1.500,00 against 480,00 sold gives 500,00, so the row is
        // starred. A nozzle with only one of the readings is normally starred too, since the other
        // is zero.
        if (encerrante - abertura != litros) linha.escreve(79, QStringLiteral("* "));
        r.imprime(linha.texto());
    }
    // Without nozzles the page still opens, with an empty table and the tanks.
    if (r.pagina() == 0) cabecalho();
    r.cabecalho(rodape);

    for (int b = 0; b < 3; ++b) r.cabecalho(QStringLiteral(" "));
    r.cabecalho(kReguaTanques);
    r.cabecalho(QStringLiteral("         | COMBUSTÍVEL          | TANQUE |  QUANTIDADE  |         "));
    r.cabecalho(kReguaTanques);
    cMedicaoCombustivel medicao;
    medicao.setTabela(tabelaMedicao_);
    // Measurements hold opening stock, so the stock left at the end of the period is the next
    // day's opening: a period ending 31/01 reads 01/02.
    const QDate diaSeguinte = fim.addDays(1);
    // Tanks are grouped by fuel in the register's order. The inner loop moves only `medicao`, so
    // the fuel's name and place in the outer walk hold; a fuel not measured that day prints no
    // row.
    for (bool c = combustivel.LocalizarPrimeiro(gEmpresa); c; c = combustivel.LocalizarProximo()) {
        const QString codigo = combustivel.Codigo;
        for (bool m = medicao.LocalizarPrimeiroCombustivel(gEmpresa, diaSeguinte, codigo); m;
             m = medicao.LocalizarProximoCombustivel(gEmpresa, diaSeguinte, codigo))
            r.cabecalho(LinhaModelo(QStringLiteral("         |                      |        |              |         "))
                            .escreve(12, combustivel.Nome, 20)
                            .escreve(37, Format(int(medicao.NumeroTanque), QStringLiteral("00")), 2)
                            .direita(55, Format(kvt::Currency(medicao.Quantidade), QStringLiteral("#####,##0.00"))));
    }
    r.cabecalho(kReguaTanques);
    r.fonte(QStringLiteral("Draft 10cpi"));
    r.cabecalho(QStringLiteral(" "));
    FechaAguarde();
    r.mostra(QStringLiteral("Relatório da Demonstração dos Encerrantes"), imprimir);
    return true;
}

}  // namespace kvt::pumps
