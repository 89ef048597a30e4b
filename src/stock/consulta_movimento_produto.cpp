#include "stock/consulta_movimento_produto.h"

#include "platform/clock.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "records/cEntradaProduto.h"
#include "records/cSaidaTransferenciaProduto.h"
#include "shell/event_wiring.h"
#include "shell/kvt_pesquisa.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_tela_pesquisa.h"
#include "shell/kvt_variaveis_globais.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <span>

namespace kvt::stock {

using kvt::records::Tipo;
using kvt::shell::ColunaGrade;

// What tells the two lookups apart.
struct PoliticaConsultaProduto {
    const char* nome;
    const char* titulo;
    const char* grade;
    const kvt::records::Tabela& (*tabela)();
    bool camposEntreColchetes;   // the field list as "[Name]"
    const char* campoPadrao;
    bool padraoHoje;             // today's date; else the working date
    bool condicaoSalva;          // Ok saves the condition, the first activation reads it
    bool pesquisaEmCadaAtivacao;
    int iconeErro;
    const char* selecao;         // the query up to the condition, "WHERE x.Empresa = ? AND "
    const char* ordem;
    std::span<const ColunaGrade> colunas;
    std::span<const Tipo> tipos;
};

namespace {

constexpr Qt::Alignment kCp = Qt::AlignCenter, kRp = Qt::AlignRight | Qt::AlignVCenter, kLp = Qt::AlignLeft | Qt::AlignVCenter;

const ColunaGrade kGradeEntrada[] = {
    {"Data da Entrada", 1000, kCp}, {"Número do Documento", 1000, kRp}, {"Nome", 2000, kLp},
    {"Preço de Custo", 1000, kRp},  {"Quantidade", 1000, kRp},          {"Tipo Ent.", 400, kCp},
    {"Data da Digitação", 1000, kCp}, {"Observação", 2000, kLp},        {"Código do Produto", 700, kLp},
};
const Tipo kTiposEntrada[] = {Tipo::Data, Tipo::Texto, Tipo::Texto, Tipo::Moeda, Tipo::Moeda,
                              Tipo::Inteiro, Tipo::Data, Tipo::Texto, Tipo::Inteiro};
const ColunaGrade kGradeTransferencia[] = {
    {"Data da Transferência", 1000, kCp}, {"Número do Documento", 1000, kRp}, {"Produto", 2000, kLp},
    {"Preço de Custo", 700, kRp},         {"Quant.", 700, kRp},               {"Entrou na Empresa", 2500, kLp},
    {"Data da Digitacao", 1000, kCp},     {"Observação", 2000, kLp},          {"Código do Produto", 700, kRp},
};
const Tipo kTiposTransferencia[] = {Tipo::Data, Tipo::Inteiro, Tipo::Texto, Tipo::Moeda, Tipo::Moeda,
                                    Tipo::Texto, Tipo::Data, Tipo::Texto, Tipo::Inteiro};

const PoliticaConsultaProduto kEntrada{
    .nome = "consulta_movimento_entrada_produto",
    .titulo = "Consulta Movimento de Entrada de Produtos",
    .grade = "MSFlexGrid1",
    .tabela = &cEntradaProduto::declaracao,
    .camposEntreColchetes = false,
    .campoPadrao = "Data da Entrada",
    .padraoHoje = true,
    .condicaoSalva = true,
    .pesquisaEmCadaAtivacao = false,
    .iconeErro = kvt::ui::vbInformation,
    .selecao = "SELECT Entrada_Produto.[Data da Entrada], Entrada_Produto.[Numero do Documento], Produto.Nome,"
               " Entrada_Produto.[Preco de Custo], Entrada_Produto.Quantidade, Entrada_Produto.[Tipo da Entrada],"
               " Entrada_Produto.[Data da Digitacao], Entrada_Produto.Observacao, Entrada_Produto.[Codigo do Produto]"
               " FROM Entrada_Produto LEFT JOIN Produto ON Produto.Codigo = Entrada_Produto.[Codigo do Produto]"
               " WHERE Entrada_Produto.Empresa = ? AND ",
    .ordem = " ORDER BY Entrada_Produto.[Data da Entrada], Entrada_Produto.[Codigo do Produto],"
             " Entrada_Produto.[Numero do Documento]",
    .colunas = kGradeEntrada,
    .tipos = kTiposEntrada,
};

const PoliticaConsultaProduto kTransferencia{
    .nome = "consulta_movimento_saida_transferencia_produto",
    .titulo = "Consulta Movimento de Saida de Transferência de Produtos",
    .grade = "TDBGrid1",
    .tabela = &cSaidaTransferenciaProduto::declaracao,
    .camposEntreColchetes = true,
    .campoPadrao = "[Data da Transferencia]",
    .padraoHoje = false,
    .condicaoSalva = false,
    .pesquisaEmCadaAtivacao = true,
    .iconeErro = kvt::ui::vbExclamation,
    .selecao = "SELECT Saida_Transferencia_Produto.[Data da Transferencia], Saida_Transferencia_Produto.[Numero do Documento],"
               " Produto.Nome, Saida_Transferencia_Produto.[Preco de Custo], Saida_Transferencia_Produto.Quantidade,"
               " Empresas.Nome AS NomeEmpresa, Saida_Transferencia_Produto.[Data da Digitacao],"
               " Saida_Transferencia_Produto.Observacao, Saida_Transferencia_Produto.[Codigo do Produto2]"
               " FROM (Saida_Transferencia_Produto LEFT JOIN Produto ON Produto.Codigo = Saida_Transferencia_Produto.[Codigo do Produto2])"
               " LEFT JOIN Empresas ON Empresas.Codigo = Saida_Transferencia_Produto.[Entrou na Empresa]"
               " WHERE Saida_Transferencia_Produto.Empresa = ? AND ",
    .ordem = " ORDER BY Saida_Transferencia_Produto.[Data da Transferencia], Saida_Transferencia_Produto.[Codigo do Produto2],"
             " Saida_Transferencia_Produto.[Numero do Documento]",
    .colunas = kGradeTransferencia,
    .tipos = kTiposTransferencia,
};

}  // namespace

consulta_movimento_entrada_produto::consulta_movimento_entrada_produto(QWidget* parent)
    : ConsultaMovimentoProduto(kEntrada, parent)
{
}

consulta_movimento_saida_transferencia_produto::consulta_movimento_saida_transferencia_produto(QWidget* parent)
    : ConsultaMovimentoProduto(kTransferencia, parent)
{
}

ConsultaMovimentoProduto::ConsultaMovimentoProduto(const PoliticaConsultaProduto& politica, QWidget* parent)
    : QDialog(parent), p_(politica)
{
    setObjectName(QString::fromLatin1(p_.nome));
    setWindowTitle(QString::fromUtf8(p_.titulo));
    kvt::shell::MontaTelaPesquisa(this, grade, QString::fromLatin1(p_.grade), 960, 480);
    auto* ev = new kvt::shell::EventWiring(this);
    ev->load([this] { Form_Load(); })
        .activate([this] { Form_Activate(); })
        .formKeyDown([this](int& k, int s) { Form_KeyDown(k, s); })
        .keyPress(cbo_campo, [this](int& k) { cbo_campo_KeyPress(k); })
        .keyPress(cbo_operador, [this](int& k) { cbo_operador_KeyPress(k); })
        .gotFocus(txt_condicao, [this] { txt_condicao_GotFocus(); })
        .keyPress(txt_condicao, [this](int& k) { txt_condicao_KeyPress(k); })
        .dblClick(grade, [this] { grade_DblClick(); })
        .keyPress(grade, [this](int& k) { grade_KeyPress(k); })
        .click(cmd_ok, [this] { cmd_ok_Click(); })
        .click(cmd_sair, [this] { cmd_sair_Click(); })
        .uncheckedButton(cmd_sair);
}

void ConsultaMovimentoProduto::Form_Load()
{
    gString.clear();
    CentralizaForm(this);
    cbo_campo->clear();
    for (const kvt::records::Coluna& c : p_.tabela().colunas)
        cbo_campo->addItem(p_.camposEntreColchetes ? u'[' + c.nome + u']' : c.nome);
    CarregaOperadores(cbo_operador);
}

void ConsultaMovimentoProduto::Form_Activate()
{
    if (ativada_ && !p_.pesquisaEmCadaAtivacao) return;
    ativada_ = true;
    kvt::shell::MontaGradePesquisa(grade, p_.colunas, true);
    grade->setVisible(false);
    const QDate data = p_.padraoHoje ? kvt::clock::today() : gDataDef;
    // The transfer lookup keeps no condition: its programa name is one nothing is saved under.
    kvt::shell::MostraCondicaoInicial(p_.condicaoSalva ? objectName() : QString(), cbo_campo, cbo_operador, txt_condicao,
                                      QString::fromLatin1(p_.campoPadrao), QStringLiteral("Maior Igual"),
                                      Format(data, QStringLiteral("dd/mm/yyyy")), kvt::shell::ItemAusente::UltimoDaLista);
    gString.clear();
    Pesquisa();
    txt_condicao->setFocus();
}

bool ConsultaMovimentoProduto::ValidaCampos()
{
    return kvt::shell::CondicaoPesquisaCompleta(cbo_campo, cbo_operador, txt_condicao);
}

void ConsultaMovimentoProduto::Pesquisa()
{
    if (!ValidaCampos()) return;
    const QString erroConsulta = QStringLiteral("Erro de Consulta");
    // The typed condition enters the query only as a bound value of the column's type.
    const CondicaoPesquisa condicao =
        MontaCondicaoPesquisa(p_.tabela(), cbo_campo->currentText(), cbo_operador->currentText(), txt_condicao->text(), true);
    if (!condicao.valida) {
        kvt::ui::MsgBox(QStringLiteral("Condição inválida."), p_.iconeErro, erroConsulta);
        return;
    }
    kvt::db::Params params{gEmpresa};
    params.insert(params.end(), condicao.parametros.begin(), condicao.parametros.end());
    const kvt::db::Recordset rs = gConexao->AbreRecordset(
        QString::fromUtf8(p_.selecao) + condicao.sql + QString::fromUtf8(p_.ordem), params);
    if (rs.failed()) {
        kvt::ui::MsgBox(rs.error().isEmpty() ? QStringLiteral("Condição inválida.") : rs.error(), p_.iconeErro, erroConsulta);
        return;
    }
    kvt::shell::PreencheGradePesquisa(grade, rs, p_.tipos, p_.colunas);
    grade->setVisible(true);
}

void ConsultaMovimentoProduto::cmd_ok_Click()
{
    // The entry lookup keeps its condition even when the check refuses it.
    if (p_.condicaoSalva)
        GravaConfiguracaoPesquisa(objectName(), cbo_campo->currentText(), cbo_operador->currentText(), txt_condicao->text());
    Pesquisa();
    grade->setFocus();
}

void ConsultaMovimentoProduto::cmd_sair_Click()
{
    gString.clear();
    kvt::shell::EventWiring::of(this)->unloadMe();
}

void ConsultaMovimentoProduto::Escolhe()
{
    gString.clear();
    const int r = grade->currentRow();
    auto celula = [this, r](int c) {
        const QTableWidgetItem* it = grade->item(r, c);
        return it ? it->text() : QString();
    };
    if (r >= 0 && !celula(0).isEmpty())
        gString = celula(0) + QStringLiteral("|@|") + celula(8) + QStringLiteral("|@|") + celula(1) + QStringLiteral("|@|");
    kvt::shell::EventWiring::of(this)->unloadMe();
}

void ConsultaMovimentoProduto::grade_DblClick() { Escolhe(); }

void ConsultaMovimentoProduto::grade_KeyPress(int& k)
{
    if (k != 13 && k != 32) return;
    k = 0;
    Escolhe();
}

void ConsultaMovimentoProduto::cbo_campo_KeyPress(int& k)
{
    if (k == 13) cbo_operador->setFocus();
}

void ConsultaMovimentoProduto::cbo_operador_KeyPress(int& k)
{
    if (k == 13) txt_condicao->setFocus();
}

void ConsultaMovimentoProduto::txt_condicao_GotFocus() { txt_condicao->setSelection(0, 5); }

void ConsultaMovimentoProduto::txt_condicao_KeyPress(int& k)
{
    if (k == 13) cmd_ok_Click();
}

void ConsultaMovimentoProduto::Form_KeyDown(int& keyCode, int)
{
    kvt::shell::TeclaDaPesquisa(keyCode, cmd_ok, cmd_sair);
}

}  // namespace kvt::stock
