/*
 * Prints a company's dipstick conversion table for one tank size and offers the form that picks
 * the size and date. The radio button checked selects a column of Conversao_Medicao_Combustivel,
 * the query brings the measures in ascending order, and ColunasTabelaMedida turns the count of
 * rows into a grid of row indices. GeraRelatorio then fills a fixed text template per grid line,
 * breaking pages as it goes, and hands the finished script to be shown or printed. The grid holds
 * positions in the recordset, so both must come from the same query.
 */
#include "pumps/relatorio_tabela_medida_tanque.h"

#include "platform/format.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_relatorio_texto.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <array>
#include <vector>

namespace kvt::pumps {

using kvt::shell::LinhaModelo;

namespace {

// 80 characters wide, with borders at columns 1, 21, 41, 61 and 80. The last cell is one character
// narrower than the others, and the row template and column arithmetic in GeraRelatorio depend on
// these positions.
const QString kReguaCelulas = QStringLiteral(
    "+-------------------+-------------------+-------------------+------------------+");

// Pairs the database column to read with the two digits printed before ".000" in the heading, so
// that the figures and the title cannot come from different sizes.
struct TamanhoTanque {
    const char* coluna;
    const char* tamanho;
};

}  // namespace

std::vector<std::array<int, 4>> ColunasTabelaMedida(int pares)
{
    std::vector<std::array<int, 4>> linhas;
    // Rounds up, so a remainder lengthens the columns instead of being lost: 10 pairs give (10 +
    // 3) / 4 = 3 lines, namely 0 3 6 9, then 1 4 7 -1, then 2 5 8 -1. Zero pairs give no lines.
    const int porColuna = (pares + 3) / 4;
    for (int r = 0; r < porColuna; ++r) {
        std::array<int, 4> l{};
        for (int c = 0; c < 4; ++c) {
            const int i = r + c * porColuna;
            l[size_t(c)] = i < pares ? i : -1;
        }
        linhas.push_back(l);
    }
    return linhas;
}

emissao_tabela_medida_tanque::emissao_tabela_medida_tanque(QWidget* parent)
    : RelatorioBombas(QStringLiteral("emissao_tabela_medida_tanque"),
                      QStringLiteral("Emissão da Tabela de Medida de Tanques"), false, parent)
{
    auto opcao = [this](const char* nome, const char* texto) {
        auto* o = new QRadioButton(QString::fromUtf8(texto), frm_dados);
        o->setObjectName(QString::fromLatin1(nome));
        return o;
    };
    optTanque10 = opcao("optTanque10", "Tanque de 10.000 Lts");
    optTanque15 = opcao("optTanque15", "Tanque de 15.000 Lts");
    optTanque20 = opcao("optTanque20", "Tanque de 20.000 Lts");
    optTanque30 = opcao("optTanque30", "Tanque de 30.000 Lts");
    optTanque15->setChecked(true);
    int linha = proximaLinha();
    for (QRadioButton* o : {optTanque10, optTanque15, optTanque20, optTanque30}) grade()->addWidget(o, linha++, 1, 1, 2);

    eventos()
        .activate([this] { Form_Activate(); })
        .keyPress(msk_data, [this](int& k) { msk_data_KeyPress(k); })
        .gotFocus(msk_data, [this] { msk_data_GotFocus(); })
        .click(cmd_data, [this] { cmd_data_Click(); });
    CentralizaForm(this);
}

void emissao_tabela_medida_tanque::Form_Activate()
{
    GravaAuditoria(1, nomeTela(), kvt::shell::AuditoriaAbertura);
    // A valid date already in the field survives later activations; the default is only put in
    // when there is none.
    if (!dataEmissao().isValid()) {
        msk_data->setText(DataTexto(gDataDef));
        msk_data->setFocus();
    }
}

void emissao_tabela_medida_tanque::msk_data_KeyPress(int& keyAscii)
{
    if (TeclaEnter(keyAscii)) cmd_visualizar->setFocus();
}

// Selects the first two characters, the day, so that typing replaces it.
void emissao_tabela_medida_tanque::msk_data_GotFocus() { msk_data->setSelection(0, 2); }

void emissao_tabela_medida_tanque::cmd_data_Click()
{
    Calendario(msk_data, cmd_visualizar, cmd_visualizar, QStringLiteral(" "));
}

bool emissao_tabela_medida_tanque::ValidaCampos() { return ValidaDatas(QString()); }

bool emissao_tabela_medida_tanque::GeraRelatorio(bool imprimir)
{
    // The 15 case is the fallback of the chain and also the button checked by the constructor.
    const TamanhoTanque tamanho = optTanque10->isChecked()   ? TamanhoTanque{"Medicao Tanque 10", "10"}
                                  : optTanque20->isChecked() ? TamanhoTanque{"Medicao Tanque 20", "20"}
                                  : optTanque30->isChecked() ? TamanhoTanque{"Medicao Tanque 30", "30"}
                                                             : TamanhoTanque{"Medicao Tanque 15", "15"};
    // The column comes from the fixed list above, never from the user.
    const auto rs = gConexao->AbreRecordset(QStringLiteral("SELECT Medida, [") + QString::fromLatin1(tamanho.coluna) +
                                                QStringLiteral("] AS Quantidade FROM Conversao_Medicao_Combustivel"
                                                               " WHERE Empresa = ? ORDER BY Medida"),
                                            {gEmpresa});
    if (rs.count() == 0) {
        FocoAoFim(cmd_sair);
        return false;
    }
    kvt::shell::RoteiroTexto r;
    // Repeats the whole heading for a new page. Template positions count from 1: the city ends at
    // column 66 and the date starts at 69, over the underscores.
    auto abrePagina = [&] {
        r.iniciaPagina();
        r.cabecalho(QStringLiteral("+------------------------------------------------------------------------------+"));
        r.cabecalho(LinhaModelo(QStringLiteral("|                                                           CIDADE, __/__/____ |"))
                        .escreve(3, gNomeEmpresa, 40)
                        .direita(66, gCidadeEmpresa.trimmed())
                        .escreve(69, msk_data->text(), 10));
        r.cabecalho(LinhaModelo(QStringLiteral("| TABELA DE CONVERSAO DE MEDIDAS DE TANQUE ( PARA TANQUE DE __.000 LITROS )    |"))
                        .escreve(61, QString::fromLatin1(tamanho.tamanho), 2));
        r.negrito(false);
        r.cabecalho(kReguaCelulas);
        r.cabecalho(QStringLiteral("|MEDIDA -  LITROS   |MEDIDA -  LITROS   |MEDIDA -  LITROS   |MEDIDA -  LITROS  |"));
        r.cabecalho(kReguaCelulas);
    };
    const auto linhas = ColunasTabelaMedida(rs.count());
    for (size_t l = 0; l < linhas.size(); ++l) {
        // The empty recordset has already returned, so there is a first line to open the first
        // page. The break is tested before a line is printed, so a page is only started when a
        // line will go on it.
        if (l == 0) abrePagina();
        else if (r.linhas() > 56) {
            r.cabecalho(kvt::shell::ComBanner(kReguaCelulas, 5));
            r.diretiva(QStringLiteral("@@Printer.NewPage"));
            abrePagina();
        }
        LinhaModelo linha(QStringLiteral("|       -           |       -           |       -           |       -          |"));
        for (int c = 0; c < 4; ++c) {
            const int i = linhas[l][size_t(c)];
            if (i < 0) continue;
            const kvt::Currency litros = rs.at(i, 1).toCurrency();
            // A measure without litres leaves its cell blank but keeps its place, so the other
            // pairs do not shift.
            if (litros <= kvt::Currency()) continue;
            // For the third cell, c = 2 gives 60: the measure ends at column 46 and the litres at
            // 59, on either side of the dash at 49.
            const int coluna = 20 * (c + 1);
            linha.direita(coluna - 14, Format(rs.at(i, 0).toInt(), QStringLiteral("##0")));
            linha.direita(coluna - 1, Format(litros, QStringLiteral("##,##0.0")));
        }
        r.imprime(linha.texto());
    }
    r.cabecalho(kvt::shell::ComBanner(kReguaCelulas, 5));
    r.fonte(QStringLiteral("Draft 10cpi"));
    r.cabecalho(QStringLiteral("  "));
    r.mostra(QStringLiteral("Relatório de Medição de Combustíveis"), imprimir);
    FocoAoFim(cmd_sair);
    return true;
}

}  // namespace kvt::pumps
