#include "pumps/consulta_combustivel.h"

#include "fiscal/kvt_fiscal.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "records/cMedicaoCombustivel.h"
#include "records/cMovimentoAfericao.h"
#include "records/cMovimentoBomba.h"
#include "shell/event_wiring.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_pesquisa.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_tela_pesquisa.h"
#include "shell/kvt_variaveis_globais.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <algorithm>
#include <vector>

namespace kvt::pumps {

struct ColunaConsulta {
    kvt::shell::ColunaGrade grade;
    const char* expressao;     // the select item, as the system writes it
    bool moeda;
};

struct MembroConsulta {
    const char* nome;
    const char* titulo;
    std::vector<ColunaConsulta> colunas;
    const char* ordem;
    std::vector<int> resultado;   // grid columns answered, in order
    bool gradeOcultaAoEncher;
    bool listasAbrem;
};

namespace {

constexpr Qt::Alignment C = Qt::AlignCenter, R = Qt::AlignRight | Qt::AlignVCenter, L = Qt::AlignLeft | Qt::AlignVCenter;

const MembroConsulta kBomba{
    "consulta_movimento_bomba",
    "Consulta Movimento de Bombas",
    {{{"Data do Movimento", 1500, C}, "Data", false},
     {{"Período", 700, C}, "Periodo", false},
     {{"Número da Ilha", 800, C}, "[Numero da Ilha]", false},
     {{"SubCaixa", 800, R}, "SubCaixa", false},
     {{"Código da Bomba", 600, R}, "[Codigo da Bomba]", false},
     {{"Abertura", 1200, R}, "Abertura", true},
     {{"Encerrante", 1200, R}, "Encerrante", true},
     {{"Litros Vendidos", 1200, R}, "[Quantidade da Saida]", true},
     {{"Preço de Custo", 1200, R}, "[Preco de Custo]", true},
     {{"Preço de Venda", 1250, R}, "[Preco de Venda]", true},
     {{"Total da Venda", 1200, R}, "[Preco de Venda] * [Quantidade da Saida] AS TotalVenda", true},
     {{"Tipo de Combustível", 1800, C}, "[Tipo de Combustivel]", false}},
    " ORDER BY Data, Periodo, [Numero da Ilha], SubCaixa, [Codigo da Bomba]",
    {0, 1, 2, 4, 3},
    true,
    false};

const MembroConsulta kAfericao{
    "consulta_movimento_afericao",
    "Consulta Movimento de Aferição/Transferência",
    {{{"Data Movimento", 1400, C}, "Data", false},
     {{"Período", 700, C}, "Periodo", false},
     {{"Bomba", 600, R}, "[Codigo da Bomba]", false},
     {{"Quantidade", 1000, R}, "Quantidade", true},
     {{"Total da Venda", 1200, R}, "[Preco de Venda] * Quantidade AS TotalVenda", true},
     {{"Combustível", 1000, L}, "[Tipo de Combustivel]", false},
     {{"Transferência", 1100, C}, "[Transferencia]", false}},
    " ORDER BY Data, Periodo, [Codigo da Bomba]",
    {0, 1, 2, 6},
    false,
    true};

const MembroConsulta kMedicao{
    "consulta_medicao_combustiveis",
    "Consulta de Medição de Combustíveis",
    {{{"Data", 1000, C}, "Data", false},
     {{"N.Tanque", 800, C}, "[Numero do Tanque]", false},
     {{"Tipo de Combustível", 1600, C}, "[Tipo de Combustivel]", false},
     {{"Quantidade", 1000, R}, "Quantidade", true},
     {{"Observação 1", 1800, R}, "[Observacao 1]", false},
     {{"Observação 2", 1800, R}, "[Observacao 2]", false},
     {{"Observação 3", 1800, R}, "[Observacao 3]", false}},
    " ORDER BY Data, [Numero do Tanque]",
    {0, 1},
    false,
    true};

const MembroConsulta& membroDe(consulta_combustivel::Membro m)
{
    switch (m) {
    case consulta_combustivel::Membro::MovimentoBomba: return kBomba;
    case consulta_combustivel::Membro::MovimentoAfericao: return kAfericao;
    case consulta_combustivel::Membro::MedicaoCombustiveis: break;
    }
    return kMedicao;
}

std::vector<kvt::shell::ColunaGrade> colunasDaGrade(const MembroConsulta& m)
{
    std::vector<kvt::shell::ColunaGrade> out;
    for (const ColunaConsulta& c : m.colunas) out.push_back(c.grade);
    return out;
}

}  // namespace

consulta_combustivel::consulta_combustivel(Membro membro, QWidget* parent) : QDialog(parent), membro_(membroDe(membro))
{
    setObjectName(QString::fromLatin1(membro_.nome));
    setWindowTitle(QString::fromUtf8(membro_.titulo));
    const bool lmc = gNomeUsuario == u"L.M.C.";
    switch (membro) {
    case Membro::MovimentoBomba:
        definicao_ = &cMovimentoBomba::declaracao();
        if (lmc) {
            tabela_ = QStringLiteral("Movimento_Bomba_LMC");
            setWindowTitle(windowTitle() + QStringLiteral(" - LMC"));
        } else if (gNomeUsuario.toUpper() == u"CUPOM FISCAL" || EcfInstalada()) {
            tabela_ = QStringLiteral("Movimento_Bomba_Cupom");
            setWindowTitle(windowTitle() + QStringLiteral(" - ECF"));
        } else {
            tabela_ = QStringLiteral("Movimento_Bomba");
        }
        break;
    case Membro::MovimentoAfericao:
        definicao_ = &cMovimentoAfericao::declaracao();
        tabela_ = lmc ? QStringLiteral("Movimento_Afericao_LMC") : QStringLiteral("Movimento_Afericao");
        break;
    case Membro::MedicaoCombustiveis:
        definicao_ = &cMedicaoCombustivel::declaracao();
        tabela_ = lmc ? QStringLiteral("MedicaoCombustivelLMC") : QStringLiteral("MedicaoCombustivel");
        if (lmc) setWindowTitle(windowTitle() + QStringLiteral(" - LMC"));
        break;
    }

    kvt::shell::MontaTelaPesquisa(this, MSFlexGrid1, QStringLiteral("MSFlexGrid1"), 960, 480);
    if (membro_.gradeOcultaAoEncher)
        MSFlexGrid1->horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));

    auto* ev = new kvt::shell::EventWiring(this);
    ev->load([this] { Form_Load(); })
        .activate([this] { Form_Activate(); })
        .deactivate([this] { Form_Deactivate(); })
        .formKeyDown([this](int& k, int s) { Form_KeyDown(k, s); })
        .keyPress(cbo_campo, [this](int& k) { cbo_campo_KeyPress(k); })
        .gotFocus(cbo_campo, [this] { cbo_campo_GotFocus(); })
        .keyPress(cbo_operador, [this](int& k) { cbo_operador_KeyPress(k); })
        .gotFocus(cbo_operador, [this] { cbo_operador_GotFocus(); })
        .gotFocus(txt_condicao, [this] { txt_condicao_GotFocus(); })
        .keyPress(txt_condicao, [this](int& k) { txt_condicao_KeyPress(k); })
        .keyPress(MSFlexGrid1, [this](int& k) { MSFlexGrid1_KeyPress(k); })
        .keyDown(MSFlexGrid1, [this](int& k, int s) { MSFlexGrid1_KeyDown(k, s); })
        .dblClick(MSFlexGrid1, [this] { MSFlexGrid1_DblClick(); })
        .click(cmd_ok, [this] { cmd_ok_Click(); })
        .click(cmd_sair, [this] { cmd_sair_Click(); })
        .uncheckedButton(cmd_sair);
}

void consulta_combustivel::Form_Load()
{
    CentralizaForm(this);
    QApplication::restoreOverrideCursor();
    cbo_campo->clear();
    for (const kvt::records::Coluna& c : definicao_->colunas) cbo_campo->addItem(c.nome);
    CarregaOperadores(cbo_operador);
    gString.clear();
}

void consulta_combustivel::Form_Deactivate() { desativada_ = true; }

void consulta_combustivel::Form_Activate()
{
    if (desativada_ && ativada_) {
        desativada_ = false;
        return;
    }
    ativada_ = true;
    desativada_ = false;
    MontaGrade();
    kvt::shell::MostraCondicaoInicial(objectName(), cbo_campo, cbo_operador, txt_condicao, QStringLiteral("Data"),
                                      QStringLiteral("Maior Igual"), gDataDef.toString(QStringLiteral("dd/MM/yyyy")),
                                      kvt::shell::ItemAusente::UltimoDaLista);
    ExecutaPesquisa();
    txt_condicao->setFocus();
}

void consulta_combustivel::MontaGrade()
{
    kvt::shell::MontaGradePesquisa(MSFlexGrid1, colunasDaGrade(membro_), true);
}

void consulta_combustivel::ExecutaPesquisa()
{
    if (!kvt::shell::CondicaoPesquisaCompleta(cbo_campo, cbo_operador, txt_condicao)) return;

    const QString erroConsulta = QStringLiteral("Erro de Consulta");
    // The typed value is read for the field's type and bound, never pasted into the SQL.
    const CondicaoPesquisa condicao = MontaCondicaoPesquisa(*definicao_, cbo_campo->currentText(),
                                                            cbo_operador->currentText(), txt_condicao->text());
    if (!condicao.valida) {
        kvt::ui::MsgBox(QStringLiteral("Condição inválida."), kvt::ui::vbExclamation, erroConsulta);
        return;
    }
    QStringList itens;
    for (const ColunaConsulta& c : membro_.colunas) itens << QString::fromLatin1(c.expressao);
    const QString sql = QStringLiteral("SELECT ") + itens.join(QStringLiteral(", ")) + QStringLiteral("  FROM [") + tabela_ +
                        QStringLiteral("] WHERE Empresa = ?   AND ") + condicao.sql + QString::fromLatin1(membro_.ordem);
    kvt::db::Params parametros{gEmpresa};
    parametros.insert(parametros.end(), condicao.parametros.begin(), condicao.parametros.end());
    const kvt::db::Recordset rs = gConexao->AbreRecordset(sql, parametros);
    if (rs.failed()) {
        kvt::ui::MsgBox(rs.error().isEmpty() ? QStringLiteral("Condição inválida.") : rs.error(), kvt::ui::vbExclamation,
                        erroConsulta);
        return;
    }

    if (membro_.gradeOcultaAoEncher) MSFlexGrid1->setVisible(false);
    MontaGrade();
    std::vector<kvt::records::Tipo> tipos;
    for (const ColunaConsulta& c : membro_.colunas) {
        QString nome = QString::fromLatin1(c.expressao);
        nome.remove(u'[').remove(u']');
        const kvt::records::Coluna* col = definicao_->coluna(nome);
        tipos.push_back(c.moeda ? kvt::records::Tipo::Moeda : col ? col->tipo : kvt::records::Tipo::Texto);
    }
    kvt::shell::PreencheGradePesquisa(MSFlexGrid1, rs, tipos, colunasDaGrade(membro_));
    MSFlexGrid1->setVisible(true);
}

void consulta_combustivel::cmd_ok_Click()
{
    GravaConfiguracaoPesquisa(objectName(), cbo_campo->currentText(), cbo_operador->currentText(), txt_condicao->text());
    ExecutaPesquisa();
    MSFlexGrid1->setFocus();
}

void consulta_combustivel::cmd_sair_Click()
{
    gString.clear();
    kvt::shell::EventWiring::of(this)->unloadMe();
}

void consulta_combustivel::Escolhe()
{
    gString.clear();
    const int r = MSFlexGrid1->currentRow();
    auto celula = [this, r](int c) {
        const QTableWidgetItem* it = MSFlexGrid1->item(r, c);
        return it ? it->text() : QString();
    };
    if (r >= 0 && !celula(0).isEmpty())
        for (int c : membro_.resultado) gString += celula(c) + QStringLiteral("|@|");
    kvt::shell::EventWiring::of(this)->unloadMe();
}

void consulta_combustivel::MSFlexGrid1_DblClick() { Escolhe(); }

void consulta_combustivel::MSFlexGrid1_KeyPress(int& keyAscii)
{
    if (keyAscii != 13 && keyAscii != 32) return;
    keyAscii = 0;
    Escolhe();
}

void consulta_combustivel::MSFlexGrid1_KeyDown(int& keyCode, int)
{
    // The keypad's 2, 3, 8 and 9 as Down, Page Down, Up and Page Up.
    const int linhas = MSFlexGrid1->rowCount();
    if (linhas == 0) return;
    const int pagina = 10;
    int r = MSFlexGrid1->currentRow();
    switch (keyCode) {
    case kvt::shell::vbKeyNumpad0 + 2: r += 1; break;
    case kvt::shell::vbKeyNumpad0 + 3: r += pagina; break;
    case kvt::shell::vbKeyNumpad0 + 8: r -= 1; break;
    case kvt::shell::vbKeyNumpad0 + 9: r -= pagina; break;
    default: return;
    }
    keyCode = 0;
    MSFlexGrid1->setCurrentCell(std::clamp(r, 0, linhas - 1), 0);
}

void consulta_combustivel::cbo_campo_GotFocus()
{
    if (membro_.listasAbrem && isVisible() && cbo_campo->count() > 0) cbo_campo->showPopup();
}

void consulta_combustivel::cbo_operador_GotFocus()
{
    if (membro_.listasAbrem && isVisible() && cbo_operador->count() > 0) cbo_operador->showPopup();
}

void consulta_combustivel::cbo_campo_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) cbo_operador->setFocus();
}

void consulta_combustivel::cbo_operador_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) txt_condicao->setFocus();
}

void consulta_combustivel::txt_condicao_GotFocus() { txt_condicao->setSelection(0, 5); }

void consulta_combustivel::txt_condicao_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) cmd_ok_Click();
}

void consulta_combustivel::Form_KeyDown(int& keyCode, int)
{
    kvt::shell::TeclaDaPesquisa(keyCode, cmd_ok, cmd_sair);
}

}  // namespace kvt::pumps
