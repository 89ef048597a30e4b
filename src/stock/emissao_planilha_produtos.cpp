/*
 * Prints a blank count sheet in fixed-width text, with prices already filled in and the quantities
 * left for handwriting. GeraRelatorio reads everything first: the products become a flat list with
 * subgroup headings mixed in, which is keyed and sorted so that consecutive pairs form the left
 * and right halves of a printed line. The lambdas for the nozzle block, page heading and column
 * titles are then called from the one passed to EmiteRoteiro, which decides page breaks and the
 * order of the blocks. The combo's index is used directly as a Selecao value, so ValidaCampos has
 * to refuse an empty choice before the report runs.
 */
#include "stock/emissao_planilha_produtos.h"

#include "platform/db/conexao.h"
#include "platform/format.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_relatorio_texto.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"
#include "stock/analise_saida.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <vector>

namespace kvt::stock {

using kvt::Currency;
using kvt::shell::DataTexto;
using kvt::shell::LinhaModelo;
using kvt::shell::Moldura;
using kvt::shell::Regua;
using kvt::shell::RoteiroTexto;
using kvt::shell::TeclaEnter;

namespace {

const QString kTelaPlanilha = QStringLiteral("emissao_planilha_produtos");
// Checked before each product line is printed: once the page holds this many lines, the sheet
// breaks and repeats its headings.
constexpr int kLinhasPlanilha = 60;
// The values are the positions of the items in cboSelecionar, so a new option has to be added in
// both places and in the same order.
enum Selecao { Geral = 0, MenosFiltros = 1, SomenteFiltros = 2, NaoImprimirProdutos = 3 };
// Separator columns of the product grid. The right half repeats the left one 68 columns on (6 and
// 74, 35 and 103, 63 and 131), with column 69 as the middle line.
const QString kReguaPlanilha = Regua(137, {6, 35, 44, 51, 57, 63, 69, 74, 103, 112, 119, 125, 131});
const QString kCorpoPlanilha = Moldura(137, {6, 35, 44, 51, 57, 63, 69, 74, 103, 112, 119, 125, 131});

struct EntradaPlanilha {
    QString subGrupo;
    // The zero is what metade tests to tell a heading from a product, so product codes must not be
    // 0.
    int codigo = 0;   // 0: the subgroup's heading
    QString nome, unidade;
    Currency preco;
    // Sort key made of line number and side, for example "002B"; filled in only after the whole
    // list is built, since the split depends on its length.
    QString chave;
};

// One half of a product line: the entry from `codigo`'s column (5 or 73).
void metade(LinhaModelo& l, const EntradaPlanilha& e, bool direita, bool separadora)
{
    // Distance between the two halves: a code that ends in column 5 on the left ends in column 73
    // on the right. Each position below is given for the left half.
    const int d = direita ? 68 : 0;
    if (e.codigo == 0) {
        l.escreve(7 + d, QStringLiteral("** ") + e.subGrupo + QStringLiteral(" **"), 28);
        return;
    }
    // The name is cut to 28 characters because it has columns 7 to 34 between the separators at 6
    // and 35.
    l.direita(5 + d, Format(e.codigo, QStringLiteral("#000")))
        .escreve(7 + d, e.nome, 28)
        .direita(43 + d, Format(e.preco, QStringLiteral("####0.00")));
    // With separator lines on, a ruling is printed above every product line, so the cells are left
    // empty instead of underlined.
    if (separadora) return;
    // The insides of the four handwriting cells: 45 to 50 lies between the separators at 44 and
    // 51, and so on. Moving a separator in kCorpoPlanilha means moving these ranges too.
    for (auto [de, ate] : {std::pair{45, 50}, std::pair{52, 56}, std::pair{58, 62}, std::pair{64, 68}})
        l.escreve(de + d, QString(ate - de + 1, u'_'));
}

}  // namespace

emissao_planilha_produtos::emissao_planilha_produtos(QWidget* parent)
    : RelatorioComDatas(kTelaPlanilha, QStringLiteral("Emissão da Planilha de Produtos"), false, parent)
{
    // Form_Activate records the opening itself, ahead of its early return, so each activation is
    // logged even when the fields are already filled.
    setAuditoriaAbertura(false);
    cboSelecionar = new QComboBox(frm_dados);
    cboSelecionar->setObjectName(QStringLiteral("cboSelecionar"));
    for (const char* t : {"Geral", "Menos Filtros", "Somente Filtros", "Nao Imprimir Produtos"}) cboSelecionar->addItem(QString::fromLatin1(t));
    // Starts with nothing chosen, so the user has to pick an option before ValidaCampos lets the
    // report run.
    cboSelecionar->setCurrentIndex(-1);
    linha(QStringLiteral("&Selecionar por"), cboSelecionar);
    auto marca = [this](const char* nome, const char* texto) {
        auto* c = new QCheckBox(QString::fromUtf8(texto), frm_dados);
        c->setObjectName(QString::fromLatin1(nome));
        return c;
    };
    chkExclusivoPosto = marca("chkExclusivoPosto", "Exclusivo do Posto");
    chkExclusivoLoja = marca("chkExclusivoLoja", "Exclusivo da Loja");
    // linha returns the row it used, which lets the second check box sit beside the first instead
    // of on a row of its own.
    const int r = linha(QStringLiteral("I&mprimir Produto"), chkExclusivoPosto);
    grade()->addWidget(chkExclusivoLoja, r, 2);
    chkImprimeBomba = marca("chkImprimeBomba", "Imprime Bombas de Combustíveis");
    chk_linha_separadora = marca("chk_linha_separadora", "Imprime linha separadora");
    grade()->addWidget(chkImprimeBomba, proximaLinha(), 1, 1, 2, Qt::AlignLeft);
    grade()->addWidget(chk_linha_separadora, proximaLinha(), 1, 1, 2, Qt::AlignLeft);
    setTabOrder(msk_data, cboSelecionar);
    // Enter walks through the form: date, then selection, then the preview button.
    eventos()
        .activate([this] { Form_Activate(); })
        .click(cmd_data, [this] { cmd_data_Click(); })
        .keyPress(msk_data, [this](int& k) { if (TeclaEnter(k)) cboSelecionar->setFocus(); })
        .keyPress(cboSelecionar, [this](int& k) { if (TeclaEnter(k)) cmd_visualizar->setFocus(); });
    CentralizaForm(this);
}

void emissao_planilha_produtos::Form_Activate()
{
    GravaAuditoria(1, kTelaPlanilha, kvt::shell::AuditoriaAbertura);
    // A valid date means the form was already set up; returning here keeps the user's choices when
    // the window is activated again.
    if (dataEmissao().isValid()) return;
    msk_data->setText(DataTexto(gDataDef));
    chkExclusivoPosto->setChecked(true);
    chkExclusivoLoja->setChecked(false);
    chkImprimeBomba->setChecked(true);
    cmd_visualizar->setFocus();
}

void emissao_planilha_produtos::cmd_data_Click() { Calendario(msk_data, cboSelecionar, nullptr, QString()); }

// Checks in screen order and stops at the first problem, handing Recusa the field concerned.
// GeraRelatorio relies on both checks and does not repeat them.
bool emissao_planilha_produtos::ValidaCampos()
{
    if (!dataEmissao().isValid()) return Recusa(msk_data, QStringLiteral("Informe a data de emissão."));
    if (cboSelecionar->currentIndex() < 0) return Recusa(cboSelecionar, QStringLiteral("Selecione o tipo de produto."));
    return true;
}

// Goes to the exit button whatever the outcome of the run.
QWidget* emissao_planilha_produtos::FocoDepois(bool, bool) { return cmd_sair; }

bool emissao_planilha_produtos::GeraRelatorio(bool imprimir)
{
    const int selecao = cboSelecionar->currentIndex();
    // The inner joins leave out products with no stock row in this company or no subgroup. The
    // price comes from that stock row, and group 4 is excluded under every selection.
    QString sql = QStringLiteral(R"(SELECT p.Nome, p.Codigo, p.Unidade, e.[Preco de Venda], s.Nome AS NomeSubGrupo
 FROM Produto p INNER JOIN Estoque e ON e.[Codigo do Produto2] = p.Codigo INNER JOIN Sub_Grupo s ON s.Codigo = p.[Codigo do SubGrupo]
 WHERE e.Empresa = ? AND COALESCE(p.Inativo, 0) = 0 AND p.[Codigo do Grupo] <> 4)");
    // Group 2 is the one the two filter options turn on: one removes it, the other keeps nothing
    // else. The remaining options add no condition here.
    if (selecao == MenosFiltros) sql += QStringLiteral(" AND p.[Codigo do Grupo] <> 2");
    if (selecao == SomenteFiltros) sql += QStringLiteral(" AND p.[Codigo do Grupo] = 2");
    sql += FiltroExclusivo(chkExclusivoPosto->isChecked(), chkExclusivoLoja->isChecked());
    // Subgroup name has to come first: the loop below opens a heading whenever the name changes,
    // so unsorted rows would repeat headings.
    sql += QStringLiteral(" ORDER BY s.Nome, p.Nome, p.Codigo");
    const auto rs = gConexao->AbreRecordset(sql, {gEmpresa});
    if (rs.count() == 0) return false;

    std::vector<EntradaPlanilha> entradas;
    for (int i = 0; i < rs.count(); ++i) {
        const QString sub = rs.at(i, 4).toString().left(40);
        // The i == 0 test also protects back() from an empty vector. Names are compared after the
        // cut to 40 characters, as they are stored in the entries.
        if (i == 0 || sub != entradas.back().subGrupo) entradas.push_back({.subGrupo = sub});
        entradas.push_back({.subGrupo = sub,
                            .codigo = rs.at(i, 1).toInt(),
                            .nome = rs.at(i, 0).toString().left(40),
                            .unidade = rs.at(i, 2).toString().left(3),
                            .preco = rs.at(i, 3).toCurrency()});
    }
    // Two columns read down: the left takes the first half (an odd one more), then the keys
    // interleave them line by line.
    const size_t metadeEsquerda = (entradas.size() + 1) / 2;
    // With 5 entries the left half takes 3, giving keys 001A, 002A, 003A, 001B, 002B. Sorted they
    // read 001A, 001B, 002A, 002B, 003A, so even positions are left and odd ones right. Zero
    // padding makes text order follow numeric order up to 999 lines a half.
    for (size_t i = 0; i < entradas.size(); ++i) {
        const bool esquerda = i < metadeEsquerda;
        const size_t n = esquerda ? i + 1 : i - metadeEsquerda + 1;
        entradas[i].chave = Format(int(n), QStringLiteral("000")) + (esquerda ? u'A' : u'B');
    }
    std::stable_sort(entradas.begin(), entradas.end(), [](const EntradaPlanilha& a, const EntradaPlanilha& b) {
        return std::tie(a.chave, a.subGrupo, a.nome) < std::tie(b.chave, b.subGrupo, b.nome);
    });

    const bool bombas = chkImprimeBomba->isChecked(), separadora = chk_linha_separadora->isChecked();
    const bool produtos = selecao != NaoImprimirProdutos;
    // Without the nozzle option the recordsets stay empty and no query is run; blocoBicos then
    // prints nothing because its count is 0.
    const auto bicos = bombas ? gConexao->AbreRecordset(QStringLiteral("SELECT Codigo, [Tipo de Combustivel], [Preco de Venda], [Tipo de Preco]"
                                                                       " FROM Bomba WHERE Empresa = ? ORDER BY Codigo"),
                                                        {gEmpresa})
                              : kvt::db::Recordset{};
    const auto composicao = bombas ? gConexao->AbreRecordset(QStringLiteral("SELECT Codigo, Nome FROM Composicao_Caixa ORDER BY Ordem, Codigo"))
                                   : kvt::db::Recordset{};

    auto blocoBicos = [&](RoteiroTexto& r) {
        if (bicos.count() == 0) return;
        const QString regua = Regua(80, {4, 18, 32, 42, 53, 68, 77});
        r.fonte(QStringLiteral("Draft 10cpi"));
        r.imprime(regua);
        r.imprime(QStringLiteral("|N.|   ABERTURA  |  ENCERRANTE |LTS.SAIDA|VLR LITRO |VALOR DA SAIDA| PREÇO  |CB|"));
        r.imprime(regua);
        for (int i = 0; i < bicos.count(); ++i) {
            LinhaModelo l(Moldura(80, {4, 18, 32, 42, 53, 68, 77}));
            for (auto [de, ate] : {std::pair{5, 17}, std::pair{19, 31}, std::pair{33, 41}, std::pair{43, 52}, std::pair{54, 67}})
                l.escreve(de, QString(ate - de + 1, u'_'));
            // Written after the underscores on purpose: the price is laid over the ones in its
            // cell. A price type of V prints as A VISTA and any other value as A PRAZO.
            l.escreve(2, Format(bicos.at(i, 0).toInt(), QStringLiteral("00")))
                .direita(52, Format(bicos.at(i, 2).toCurrency(), QStringLiteral("##,##0.000")))
                .escreve(70, bicos.at(i, 3).toString().trimmed() == u"V" ? QStringLiteral("A VISTA") : QStringLiteral("A PRAZO"))
                .escreve(78, bicos.at(i, 1).toString(), 2);
            r.imprime(l);
        }
        r.imprime(regua);
        r.imprime(QStringLiteral("|                    TOTAL DA VENDA DE COMBUSTIVEIS |              |           |"));
        // Only the separators at 53 and 68 are drawn, to close the boxes of the total line above.
        r.imprime(Regua(80, {53, 68}));
    };
    auto cabecalho = [&](RoteiroTexto& r, bool comBicos) {
        ImprimeCabecalhoLargo(r, false, [&](LinhaModelo& l) {
            l.escreve(59, QStringLiteral("PLANILHA DE PRODUTOS"))
                .direita(123, gCidadeEmpresa.trimmed())
                .escreve(124, QStringLiteral(","))
                .escreve(126, DataTexto(dataEmissao()));
        });
        r.cabecalho(Moldura(137));
        r.cabecalho(LinhaModelo(Moldura(137))
                        .escreve(3, QStringLiteral("FRENTISTA:"))
                        .escreve(59, QStringLiteral("DATA: _____/_____/_____"))
                        .escreve(111, QStringLiteral("PERÍODO: _____h ÀS _____h")));
        // The nozzle block belongs to the first page only; the later calls pass false.
        if (comBicos) blocoBicos(r);
    };
    auto colunas = [&](RoteiroTexto& r) {
        if (!produtos) return;
        r.fonte(QStringLiteral("Sans Serif 17cpi"));
        r.cabecalho(kReguaPlanilha);
        r.cabecalho(TitulosCentrados(kCorpoPlanilha, {"COD.", "DISCRIMINAÇÃO DOS PRODUTOS", "VENDA", "INICIO", "ENTRA", "SAIDA", "SALDO",
                                                      "COD.", "DISCRIMINAÇÃO DOS PRODUTOS", "VENDA", "INICIO", "ENTRA", "SAIDA", "SALDO"}));
        // With separator lines on, the first product line prints its own ruling, so one here would
        // come out double.
        if (!separadora) r.cabecalho(kReguaPlanilha);
    };

    return EmiteRoteiro(imprimir, QStringLiteral("Relatório do Inventário de Produtos"), [&](RoteiroTexto& r) {
        cabecalho(r, bombas);
        colunas(r);
        if (produtos) {
            // Takes two entries at a time, relying on the alternating order left by the sort.
            for (size_t i = 0; i < entradas.size(); i += 2) {
                if (r.linhas() >= kLinhasPlanilha) {
                    QuebraComBanner(r, kReguaPlanilha, 10);
                    cabecalho(r, false);
                    colunas(r);
                }
                LinhaModelo l(kCorpoPlanilha);
                metade(l, entradas[i], false, separadora);
                // An odd number of entries leaves the last line without a right half.
                if (i + 1 < entradas.size()) metade(l, entradas[i + 1], true, separadora);
                if (separadora) r.imprime(kReguaPlanilha);
                r.fonte(QStringLiteral("Sans Serif 17cpi"));
                r.imprime(l);
            }
            r.imprime(kReguaPlanilha);
            r.imprime(LinhaModelo(Moldura(137, {35, 74, 103}))
                          .direita(33, QStringLiteral("TOTAL DOS PRODUTOS"))
                          .direita(101, QStringLiteral("TOTAL GERAL")));
            r.imprime(kvt::shell::ComBanner(Regua(137, {35, 74, 103}), 5));
        }
        r.fonte(QStringLiteral("Draft 10cpi"));
        r.imprime(QString());
        // The cash and tank tables go with the nozzle option; without it the sheet ends here,
        // reported as printed.
        if (!bombas) return true;
        // When products were printed, the tables start a new page with its own heading. Otherwise
        // the first page holds just the heading and nozzles, and they follow on it.
        if (produtos) {
            r.diretiva(QStringLiteral("@@Printer.NewPage"));
            cabecalho(r, false);
        }
        // With no cash items registered this table is dropped, but the tank table below is still
        // printed.
        if (composicao.count() > 0) {
            const QString regua = Regua(137, {7, 40, 59, 78, 97, 116});
            const QString corpo = Moldura(137, {7, 40, 59, 78, 97, 116});
            r.fonte(QStringLiteral("Sans Serif 17cpi"));
            r.cabecalho(regua);
            r.cabecalho(QStringLiteral("| COD | COMPOSIÇÃO DO CAIXA            |     1a SANGIA    |     2a SANGIA    |     3a SANGIA    |     4a SANGIA    |        TOTAL       |"));
            r.cabecalho(regua);
            for (int i = 0; i < composicao.count(); ++i) {
                r.cabecalho(LinhaModelo(corpo)
                                .escreve(3, Format(composicao.at(i, 0).toInt(), QStringLiteral("000")))
                                .escreve(9, composicao.at(i, 1).toString(), 30));
                r.cabecalho(regua);
            }
            r.cabecalho(LinhaModelo(corpo).direita(38, QStringLiteral("TOTAL")));
            r.cabecalho(regua);
        }
        // Four blocks of 34 columns: the separators 6, 11, 23 and 35 come back as 40, 45, 57 and
        // 69, and so on. The title text repeated four times has the same width, 1 + 4 × 34 = 137.
        const QString reguaTanques = Regua(137, {6, 11, 23, 35, 40, 45, 57, 69, 74, 79, 91, 103, 108, 113, 125});
        const QString corpoTanques = Moldura(137, {6, 11, 23, 35, 40, 45, 57, 69, 74, 79, 91, 103, 108, 113, 125});
        r.fonte(QStringLiteral("Sans Serif 17cpi"));
        r.cabecalho(QString());
        r.cabecalho(reguaTanques);
        r.cabecalho(QStringLiteral("|") + QStringLiteral("TANQ|COMB| MED.REGUA |MED. LITROS|").repeated(4));
        r.cabecalho(reguaTanques);
        // Two fixed rows, tanks 1 to 4 and 5 to 8, not read from the database. For example,
        // primeiro 5 and t 2 put 07 in columns 70 to 73.
        for (int primeiro : {1, 5}) {
            LinhaModelo l(corpoTanques);
            for (int t = 0; t < 4; ++t) l.centro(2 + 34 * t, 5 + 34 * t, Format(primeiro + t, QStringLiteral("00")));
            r.cabecalho(l);
            r.cabecalho(reguaTanques);
        }
        r.fonte(QStringLiteral("Draft 10cpi"));
        r.cabecalho(QString());
        return true;
    });
}

}  // namespace kvt::stock
