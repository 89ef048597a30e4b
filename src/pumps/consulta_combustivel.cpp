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
#include "shell/kvt_grade.h"
#include "shell/kvt_pesquisa.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

namespace kvt::pumps {

struct ColunaConsulta {
    const char* titulo;
    int largura;               // twips
    Qt::Alignment alinhamento;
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
    {{"Data do Movimento", 1500, C, "Data", false},
     {"Período", 700, C, "Periodo", false},
     {"Número da Ilha", 800, C, "[Numero da Ilha]", false},
     {"SubCaixa", 800, R, "SubCaixa", false},
     {"Código da Bomba", 600, R, "[Codigo da Bomba]", false},
     {"Abertura", 1200, R, "Abertura", true},
     {"Encerrante", 1200, R, "Encerrante", true},
     {"Litros Vendidos", 1200, R, "[Quantidade da Saida]", true},
     {"Preço de Custo", 1200, R, "[Preco de Custo]", true},
     {"Preço de Venda", 1250, R, "[Preco de Venda]", true},
     {"Total da Venda", 1200, R, "[Preco de Venda] * [Quantidade da Saida] AS TotalVenda", true},
     {"Tipo de Combustível", 1800, C, "[Tipo de Combustivel]", false}},
    " ORDER BY Data, Periodo, [Numero da Ilha], SubCaixa, [Codigo da Bomba]",
    {0, 1, 2, 4, 3},
    true,
    false};

const MembroConsulta kAfericao{
    "consulta_movimento_afericao",
    "Consulta Movimento de Aferição/Transferência",
    {{"Data Movimento", 1400, C, "Data", false},
     {"Período", 700, C, "Periodo", false},
     {"Bomba", 600, R, "[Codigo da Bomba]", false},
     {"Quantidade", 1000, R, "Quantidade", true},
     {"Total da Venda", 1200, R, "[Preco de Venda] * Quantidade AS TotalVenda", true},
     {"Combustível", 1000, L, "[Tipo de Combustivel]", false},
     {"Transferência", 1100, C, "[Transferencia]", false}},
    " ORDER BY Data, Periodo, [Codigo da Bomba]",
    {0, 1, 2, 6},
    false,
    true};

const MembroConsulta kMedicao{
    "consulta_medicao_combustiveis",
    "Consulta de Medição de Combustíveis",
    {{"Data", 1000, C, "Data", false},
     {"N.Tanque", 800, C, "[Numero do Tanque]", false},
     {"Tipo de Combustível", 1600, C, "[Tipo de Combustivel]", false},
     {"Quantidade", 1000, R, "Quantidade", true},
     {"Observação 1", 1800, R, "[Observacao 1]", false},
     {"Observação 2", 1800, R, "[Observacao 2]", false},
     {"Observação 3", 1800, R, "[Observacao 3]", false}},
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

void seleciona(QComboBox* lista, const QString& texto)
{
    const int i = lista->findText(texto, Qt::MatchFixedString);
    // No item equal: the last one stays chosen.
    lista->setCurrentIndex(i >= 0 ? i : lista->count() - 1);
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

    fra_selecao = new QGroupBox(QStringLiteral("S&elecionar por..."), this);
    fra_selecao->setObjectName(QStringLiteral("fra_selecao"));
    cbo_campo = new QComboBox(fra_selecao);
    cbo_campo->setObjectName(QStringLiteral("cbo_campo"));
    cbo_operador = new QComboBox(fra_selecao);
    cbo_operador->setObjectName(QStringLiteral("cbo_operador"));
    txt_condicao = new QLineEdit(fra_selecao);
    txt_condicao->setObjectName(QStringLiteral("txt_condicao"));
    cmd_ok = new QPushButton(QStringLiteral("&Ok"), this);
    cmd_ok->setObjectName(QStringLiteral("cmd_ok"));
    cmd_sair = new QPushButton(QStringLiteral("&Sair"), this);
    cmd_sair->setObjectName(QStringLiteral("cmd_sair"));
    for (QPushButton* b : {cmd_ok, cmd_sair}) b->setAutoDefault(false);
    MSFlexGrid1 = new QTableWidget(this);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSFlexGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    MSFlexGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    MSFlexGrid1->verticalHeader()->setVisible(false);
    if (membro_.gradeOcultaAoEncher)
        MSFlexGrid1->horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    kvt::shell::PreparaGrade(MSFlexGrid1);

    auto* selecao = new QHBoxLayout(fra_selecao);
    const std::pair<const char*, QWidget*> rotulos[] = {
        {"&Campo", cbo_campo}, {"O&perador", cbo_operador}, {"Co&ndição", txt_condicao}};
    for (const auto& [texto, w] : rotulos) {
        auto* l = new QLabel(QString::fromUtf8(texto), fra_selecao);
        l->setBuddy(w);
        selecao->addWidget(l);
        selecao->addWidget(w, 1);
    }
    auto* topo = new QHBoxLayout;
    topo->addWidget(fra_selecao, 1);
    topo->addWidget(cmd_ok);
    topo->addWidget(cmd_sair);
    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(topo);
    raiz->addWidget(MSFlexGrid1, 1);
    resize(960, 480);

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
        .click(cmd_sair, [this] { cmd_sair_Click(); });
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
    QString campo = QStringLiteral("Data"), operador = QStringLiteral("Maior Igual");
    QString condicao = gDataDef.toString(QStringLiteral("dd/MM/yyyy"));
    if (BuscaConfiguracaoPesquisa(objectName())) {
        campo = RetiraGString(1);
        operador = RetiraGString(2);
        condicao = RetiraGString(3);
        gString.clear();
    }
    seleciona(cbo_campo, campo);
    seleciona(cbo_operador, operador);
    txt_condicao->setText(condicao);
    ExecutaPesquisa();
    txt_condicao->setFocus();
}

void consulta_combustivel::MontaGrade()
{
    MSFlexGrid1->clear();
    MSFlexGrid1->setRowCount(0);
    MSFlexGrid1->setColumnCount(int(membro_.colunas.size()));
    for (int i = 0; i < int(membro_.colunas.size()); ++i) {
        const ColunaConsulta& c = membro_.colunas[size_t(i)];
        auto* cabecalho = new QTableWidgetItem(QString::fromUtf8(c.titulo));
        cabecalho->setTextAlignment(c.alinhamento);
        MSFlexGrid1->setHorizontalHeaderItem(i, cabecalho);
        MSFlexGrid1->setColumnWidth(i, c.largura / 15);
    }
    kvt::shell::AjustaGrade(MSFlexGrid1);
}

void consulta_combustivel::ExecutaPesquisa()
{
    auto falta = [](const QString& texto, QWidget* foco) {
        kvt::ui::MsgBox(texto, kvt::ui::vbInformation, QStringLiteral("Atenção!"));
        foco->setFocus();
    };
    if (cbo_campo->currentText().isEmpty()) return falta(QStringLiteral("Informe o campo a ser testado."), cbo_campo);
    if (cbo_operador->currentText().isEmpty())
        return falta(QStringLiteral("Informe o operando a ser testado."), cbo_operador);
    if (txt_condicao->text().isEmpty()) return falta(QStringLiteral("Informe a condição testada."), txt_condicao);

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
    MSFlexGrid1->setRowCount(rs.count());
    for (int r = 0; r < rs.count(); ++r) {
        for (int c = 0; c < int(tipos.size()); ++c) {
            const kvt::db::Field f = rs.at(r, c);
            QString texto;
            if (!f.isNull()) {
                switch (tipos[size_t(c)]) {
                case kvt::records::Tipo::Moeda: texto = Format(f.toCurrency(), QStringLiteral("###,###,##0.00")); break;
                case kvt::records::Tipo::Data: texto = f.toDate().toString(QStringLiteral("dd/MM/yyyy")); break;
                case kvt::records::Tipo::Logico: texto = f.toBool() ? QStringLiteral("True") : QStringLiteral("False"); break;
                default: texto = f.toString(); break;
                }
            }
            auto* item = new QTableWidgetItem(texto);
            item->setTextAlignment(membro_.colunas[size_t(c)].alinhamento);
            MSFlexGrid1->setItem(r, c, item);
        }
    }
    kvt::shell::AjustaGrade(MSFlexGrid1);
    if (rs.count() > 0) MSFlexGrid1->setCurrentCell(0, 0);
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
    if (keyCode == kvt::shell::vbKeyF11) {
        keyCode = 0;
        cmd_ok_Click();
    } else if (keyCode == kvt::shell::vbKeyF6) {
        keyCode = 0;
        cmd_sair_Click();
    }
}

}  // namespace kvt::pumps
