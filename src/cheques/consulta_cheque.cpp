#include "cheques/consulta_cheque.h"

#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "records/cMovimentoCheque.h"
#include "records/cMovimentoChequeAvista.h"
#include "shell/event_wiring.h"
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
#include <vector>

namespace kvt::cheques {

using kvt::shell::ColunaGrade;

struct ColunaConsultaCheque {
    ColunaGrade grade;
    const char* coluna;
};

struct DefinicaoConsultaCheque {
    const char* nome;
    const char* titulo;
    const kvt::records::Tabela& (*tabela)();
    std::vector<ColunaConsultaCheque> colunas;
    const char* campoPadrao;
    const char* operadorPadrao;
    QString (*condicaoPadrao)();
    const char* ordem;
    std::vector<int> retorno;        // grid columns written into gString, in order
    int icone;                       // of the search's error messages
    bool selecionaCinco;             // the condition box selects its first five characters on focus
};

namespace {

constexpr Qt::Alignment kCentro = Qt::AlignCenter;
constexpr Qt::Alignment kEsquerda = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kDireita = Qt::AlignRight | Qt::AlignVCenter;

const DefinicaoConsultaCheque& definicaoPreDatado()
{
    static const DefinicaoConsultaCheque d{
        "consulta_cheque",
        "Consulta de Cheques",
        &cMovimentoCheque::declaracao,
        {{{"Data de Emissão", 1000, kCentro}, "Data de Emissao"},
         {{"Data do Vencimento", 1000, kCentro}, "Data do Vencimento"},
         {{"Emitente", 3000, kEsquerda}, "Emitente"},
         {{"Valor", 1000, kDireita}, "Valor"},
         {{"Número da Conta", 1000, kDireita}, "Numero da Conta"},
         {{"Número do Cheque", 900, kDireita}, "Numero do Cheque"},
         {{"Período", 800, kCentro}, "Periodo"},
         {{"Tipo do Movimento", 950, kCentro}, "Tipo do Movimento"},
         {{"Ordem da Digitação", 800, kDireita}, "Ordem da Digitacao"},
         {{"Código de Barra 1", 800, kDireita}, "Codigo de Barra 1"},
         {{"Código de Barra 2", 1000, kDireita}, "Codigo de Barra 2"},
         {{"Código de Barra 3", 1200, kDireita}, "Codigo de Barra 3"}},
        "Data de Emissao",
        "Maior Igual",
        [] { return gDataDef.toString(QStringLiteral("dd/MM/yyyy")); },
        "[Data do Vencimento], [Data de Emissao], Periodo, [Ordem da Digitacao], [Numero da Conta], [Numero do Cheque]",
        {0, 6, 7, 8, 4, 5},
        kvt::ui::vbCritical,
        false};
    return d;
}

const DefinicaoConsultaCheque& definicaoAvista()
{
    static const DefinicaoConsultaCheque d{
        "consulta_cheque_avista",
        "Consulta de Cheques à Vista",
        &cMovimentoChequeAvista::declaracao,
        {{{"Data de Emissão", 1000, kCentro}, "Data de Emissao"},
         {{"Valor", 1000, kDireita}, "Valor"},
         {{"Período", 900, kCentro}, "Periodo"},
         {{"Tipo do Movimento", 900, kCentro}, "Tipo do Movimento"},
         {{"Ordem da Digitação", 900, kDireita}, "Ordem da Digitacao"}},
        "Empresa",
        "Igual",
        [] { return QStringLiteral("1"); },
        "[Data de Emissao], Periodo, [Tipo do Movimento], [Ordem da Digitacao]",
        {0, 2, 3, 4},
        kvt::ui::vbInformation,
        true};
    return d;
}

std::vector<ColunaGrade> colunasGrade(const DefinicaoConsultaCheque& d)
{
    std::vector<ColunaGrade> out;
    for (const ColunaConsultaCheque& c : d.colunas) out.push_back(c.grade);
    return out;
}

}  // namespace

ConsultaChequeTela::ConsultaChequeTela(const DefinicaoConsultaCheque& def, QWidget* parent) : QDialog(parent), def_(def)
{
    setObjectName(QString::fromLatin1(def.nome));
    setWindowTitle(QString::fromUtf8(def.titulo));
    kvt::shell::MontaTelaPesquisa(this, MSFlexGrid1, QStringLiteral("MSFlexGrid1"), 1000, 500);
    MSFlexGrid1->horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));

    auto* ev = new kvt::shell::EventWiring(this);
    ev->load([this] { Form_Load(); })
        .activate([this] { Form_Activate(); })
        .deactivate([this] { Form_Deactivate(); })
        .formKeyDown([this](int& k, int s) { Form_KeyDown(k, s); })
        .keyPress(cbo_campo, [this](int& k) { cbo_campo_KeyPress(k); })
        .keyPress(cbo_operador, [this](int& k) { cbo_operador_KeyPress(k); })
        .gotFocus(txt_condicao, [this] { txt_condicao_GotFocus(); })
        .keyPress(txt_condicao, [this](int& k) { txt_condicao_KeyPress(k); })
        .keyPress(MSFlexGrid1, [this](int& k) { MSFlexGrid1_KeyPress(k); })
        .dblClick(MSFlexGrid1, [this] { MSFlexGrid1_DblClick(); })
        .click(cmd_ok, [this] { cmd_ok_Click(); })
        .click(cmd_sair, [this] { cmd_sair_Click(); })
        .uncheckedButton(cmd_sair);
}

consulta_cheque::consulta_cheque(QWidget* parent) : ConsultaChequeTela(definicaoPreDatado(), parent) {}
consulta_cheque_avista::consulta_cheque_avista(QWidget* parent) : ConsultaChequeTela(definicaoAvista(), parent) {}

void ConsultaChequeTela::Form_Load()
{
    CentralizaForm(this);
    QApplication::restoreOverrideCursor();
    cbo_campo->clear();
    for (const kvt::records::Coluna& c : def_.tabela().colunas) cbo_campo->addItem(c.nome);
    CarregaOperadores(cbo_operador);
    gString.clear();
}

void ConsultaChequeTela::Form_Activate()
{
    if (retornando_) {
        retornando_ = false;
        return;
    }
    if (ativada_) return;
    ativada_ = true;
    MontaGrid();
    kvt::shell::MostraCondicaoInicial(objectName(), cbo_campo, cbo_operador, txt_condicao,
                                      QString::fromLatin1(def_.campoPadrao), QString::fromLatin1(def_.operadorPadrao),
                                      def_.condicaoPadrao(), kvt::shell::ItemAusente::UltimoDaLista);
    ExecutaPesquisa();
    txt_condicao->setFocus();
}

void ConsultaChequeTela::Form_Deactivate() { retornando_ = ativada_; }

void ConsultaChequeTela::MontaGrid() { kvt::shell::MontaGradePesquisa(MSFlexGrid1, colunasGrade(def_)); }

void ConsultaChequeTela::ExecutaPesquisa()
{
    if (!kvt::shell::CondicaoPesquisaCompleta(cbo_campo, cbo_operador, txt_condicao)) return;
    const QString titulo = QStringLiteral("Erro de Consulta");
    const kvt::records::Tabela& tabela = def_.tabela();
    // The typed value is read for the field's type and bound; it never becomes SQL text.
    const CondicaoPesquisa condicao = MontaCondicaoPesquisa(tabela, cbo_campo->currentText(),
                                                            cbo_operador->currentText(), txt_condicao->text(), true);
    if (!condicao.valida) {
        kvt::ui::MsgBox(QStringLiteral("Condição inválida."), def_.icone, titulo);
        return;
    }
    QStringList colunas;
    for (const ColunaConsultaCheque& c : def_.colunas) colunas << u'[' + QString::fromLatin1(c.coluna) + u']';
    const QString sql = QStringLiteral("SELECT ") + colunas.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
                        tabela.nome + QStringLiteral(" WHERE ") + tabela.nome + QStringLiteral(".Empresa = ? AND ") +
                        condicao.sql + QStringLiteral(" ORDER BY ") + QString::fromLatin1(def_.ordem);
    kvt::db::Params parametros{gEmpresa};
    parametros.insert(parametros.end(), condicao.parametros.begin(), condicao.parametros.end());
    const kvt::db::Recordset rs = gConexao->AbreRecordset(sql, parametros);
    if (rs.failed()) {
        kvt::ui::MsgBox(rs.error().isEmpty() ? QStringLiteral("Condição inválida.") : rs.error(), def_.icone, titulo);
        return;
    }
    MontaGrid();
    std::vector<kvt::records::Tipo> tipos;
    for (const ColunaConsultaCheque& c : def_.colunas) tipos.push_back(tabela.coluna(QString::fromLatin1(c.coluna))->tipo);
    kvt::shell::PreencheGradePesquisa(MSFlexGrid1, rs, tipos, colunasGrade(def_));
}

void ConsultaChequeTela::cmd_ok_Click()
{
    // The condition is kept before it is checked, as typed.
    GravaConfiguracaoPesquisa(objectName(), cbo_campo->currentText(), cbo_operador->currentText(), txt_condicao->text());
    ExecutaPesquisa();
    MSFlexGrid1->setFocus();
}

void ConsultaChequeTela::cmd_sair_Click()
{
    gString.clear();
    kvt::shell::EventWiring::of(this)->unloadMe();
}

void ConsultaChequeTela::RetornaRegistro()
{
    gString.clear();
    const int r = MSFlexGrid1->currentRow();
    auto celula = [this, r](int c) {
        const QTableWidgetItem* it = MSFlexGrid1->item(r, c);
        return it ? it->text() : QString();
    };
    if (r >= 0 && !celula(0).trimmed().isEmpty())
        for (int c : def_.retorno) gString += celula(c) + QStringLiteral("|@|");
    kvt::shell::EventWiring::of(this)->unloadMe();
}

void ConsultaChequeTela::MSFlexGrid1_DblClick() { RetornaRegistro(); }

void ConsultaChequeTela::MSFlexGrid1_KeyPress(int& keyAscii)
{
    if (keyAscii != 13 && keyAscii != 32) return;
    keyAscii = 0;
    RetornaRegistro();
}

void ConsultaChequeTela::cbo_campo_KeyPress(int& keyAscii)
{
    if (keyAscii != 13) return;
    keyAscii = 0;
    cbo_operador->setFocus();
}

void ConsultaChequeTela::cbo_operador_KeyPress(int& keyAscii)
{
    if (keyAscii != 13) return;
    keyAscii = 0;
    txt_condicao->setFocus();
}

void ConsultaChequeTela::txt_condicao_GotFocus()
{
    if (def_.selecionaCinco) txt_condicao->setSelection(0, 5);
    else txt_condicao->selectAll();
}

void ConsultaChequeTela::txt_condicao_KeyPress(int& keyAscii)
{
    if (keyAscii != 13) return;
    keyAscii = 0;
    cmd_ok_Click();
}

void ConsultaChequeTela::Form_KeyDown(int& keyCode, int)
{
    kvt::shell::TeclaDaPesquisa(keyCode, cmd_ok, cmd_sair);
}

}  // namespace kvt::cheques
