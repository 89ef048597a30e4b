#include "staff/consulta_movimento_folha.h"

#include "platform/format.h"
#include "platform/ui.h"
#include "records/cMovimentoFolha.h"
#include "shell/kvt_caixa_valor.h"
#include "shell/event_wiring.h"
#include "shell/kvt_grade.h"
#include "shell/kvt_pesquisa.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"
#include "staff/folha_campos.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kvt::staff {

namespace {

using kvt::shell::EventWiring;

struct ColunaGrade {
    const char* campo;
    const char* titulo;
    Qt::Alignment alinhamento;
    int largura;   // twips
};
const ColunaGrade kColunas[] = {
    {"Mes Ano", "Ano/Mês", Qt::AlignCenter, 800},
    {"Codigo do Funcionario", "Func.", Qt::AlignCenter, 600},
    {"Nome", "Nome do Funcionario", Qt::AlignLeft | Qt::AlignVCenter, 2800},
    {"Codigo do Movimento", "Cod.", Qt::AlignCenter, 600},
    {"NomeProventoDesconto", "Nome do Provento/Desconto", Qt::AlignLeft | Qt::AlignVCenter, 2000},
    {"Quantidade", "Quant.", Qt::AlignRight | Qt::AlignVCenter, 700},
    {"Valor", "Valor", Qt::AlignRight | Qt::AlignVCenter, 700},
    {"Status", "Status", Qt::AlignLeft | Qt::AlignVCenter, 1000},
};

QString tituloColuna(const QString& nome)
{
    return nome.contains(u' ') ? u'[' + nome + u']' : nome;
}

}  // namespace

consulta_movimento_folha::consulta_movimento_folha(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("consulta_movimento_folha"));
    setWindowTitle(QStringLiteral("Consulta Movimento da Folha de Pagamento"));
    frm_selecionar = Controle<QGroupBox>(this, "frm_selecionar");
    frm_selecionar->setTitle(QStringLiteral("S&elecionar por..."));
    cbo_campo = Controle<QComboBox>(frm_selecionar, "cbo_campo");
    cbo_operador = Controle<QComboBox>(frm_selecionar, "cbo_operador");
    txt_condicao = Controle<QLineEdit>(frm_selecionar, "txt_condicao");
    txt_pesquisa = Controle<QLineEdit>(frm_selecionar, "txt_pesquisa");
    TDBGrid1 = Controle<QTableWidget>(this, "TDBGrid1");
    kvt::shell::PreparaGrade(TDBGrid1);
    cmd_ok = Controle<QPushButton>(this, "cmd_ok");
    cmd_ok->setText(QStringLiteral("&Ok"));
    cmd_sair = Controle<QPushButton>(this, "cmd_sair");
    cmd_sair->setText(QStringLiteral("&Sair"));
    TDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    TDBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);

    auto* grade = new QGridLayout(frm_selecionar);
    const std::pair<const char*, QWidget*> campos[] = {{"&Campo", cbo_campo}, {"O&perador", cbo_operador},
                                                       {"Co&ndição", txt_condicao}, {"Pes&quisa", txt_pesquisa}};
    int coluna = 0;
    for (const auto& [rotulo, w] : campos) {
        auto* l = new QLabel(QString::fromUtf8(rotulo), frm_selecionar);
        l->setBuddy(w);
        grade->addWidget(l, 0, coluna);
        grade->addWidget(w, 1, coluna++);
    }
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(frm_selecionar);
    raiz->addWidget(TDBGrid1, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(cmd_ok);
    botoes->addWidget(cmd_sair);
    raiz->addLayout(botoes);
    resize(900, 480);

    auto* w = new EventWiring(this);
    w->load([this] { Form_Load(); })
        .activate([this] { Form_Activate(); })
        .formKeyDown([this](int& k, int s) { Form_KeyDown(k, s); })
        .keyPress(cbo_campo, [this](int& k) { cbo_campo_KeyPress(k); })
        .keyPress(cbo_operador, [this](int& k) { cbo_operador_KeyPress(k); })
        .gotFocus(txt_condicao, [this] { txt_condicao_GotFocus(); })
        .keyPress(txt_condicao, [this](int& k) { txt_condicao_KeyPress(k); })
        .gotFocus(txt_pesquisa, [this] { txt_pesquisa_GotFocus(); })
        .dblClick(TDBGrid1, [this] { TDBGrid1_DblClick(); })
        .keyPress(TDBGrid1, [this](int& k) { TDBGrid1_KeyPress(k); })
        .click(cmd_ok, [this] { cmd_ok_Click(); })
        .click(cmd_sair, [this] { cmd_sair_Click(); })
        .uncheckedButton(cmd_sair);
}

void consulta_movimento_folha::Form_Load()
{
    CentralizaForm(this);
    cbo_campo->clear();
    for (const kvt::records::Coluna& c : cMovimentoFolha::declaracao().colunas) cbo_campo->addItem(tituloColuna(c.nome));
    CarregaOperadores(cbo_operador);
    gString.clear();
}

void consulta_movimento_folha::Form_Activate()
{
    if (ativada_) return;
    ativada_ = true;
    MontaGrade();
    cbo_campo->setCurrentIndex(cbo_campo->findText(QStringLiteral("[Codigo do Funcionario]")));
    cbo_operador->setCurrentIndex(cbo_operador->findText(QStringLiteral("Igual")));
    // Nothing is searched, and nothing is refused, before the user has typed a condition.
    txt_pesquisa->clear();
    txt_condicao->setFocus();
}

void consulta_movimento_folha::Form_KeyDown(int& keyCode, int shift)
{
    if (shift != 0) return;
    if (keyCode == kvt::shell::vbKeyF6) {
        keyCode = 0;
        kvt::shell::clickByKey(cmd_sair);
    } else if (keyCode == kvt::shell::vbKeyF11) {
        keyCode = 0;
        kvt::shell::clickByKey(cmd_ok);
    }
}

void consulta_movimento_folha::cbo_campo_KeyPress(int& keyAscii)
{
    if (keyAscii == kvt::shell::vbKeyReturn) {
        keyAscii = 0;
        cbo_operador->setFocus();
    }
}

void consulta_movimento_folha::cbo_operador_KeyPress(int& keyAscii)
{
    if (keyAscii == kvt::shell::vbKeyReturn) {
        keyAscii = 0;
        txt_condicao->setFocus();
    }
}

void consulta_movimento_folha::txt_condicao_GotFocus() { txt_condicao->selectAll(); }
void consulta_movimento_folha::txt_pesquisa_GotFocus() { txt_pesquisa->selectAll(); }

void consulta_movimento_folha::txt_condicao_KeyPress(int& keyAscii)
{
    if (keyAscii == kvt::shell::vbKeyReturn) {
        keyAscii = 0;
        cmd_ok_Click();
    }
}

void consulta_movimento_folha::MontaGrade()
{
    TDBGrid1->setColumnCount(int(std::size(kColunas)));
    QStringList titulos;
    for (const ColunaGrade& c : kColunas) titulos << QString::fromUtf8(c.titulo);
    TDBGrid1->setHorizontalHeaderLabels(titulos);
    TDBGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    for (int i = 0; i < int(std::size(kColunas)); ++i) TDBGrid1->setColumnWidth(i, kColunas[i].largura / 15);
    kvt::shell::AjustaGrade(TDBGrid1);
}

void consulta_movimento_folha::cmd_ok_Click()
{
    auto recusa = [](const QString& texto, QWidget* foco) {
        kvt::shell::RecusaCampo(texto, foco);
    };
    if (cbo_campo->currentText().trimmed().isEmpty()) return recusa(QStringLiteral("Informe o campo a ser testado."), cbo_campo);
    if (cbo_operador->currentText().trimmed().isEmpty())
        return recusa(QStringLiteral("Informe o operando a ser testado."), cbo_operador);
    if (txt_condicao->text().trimmed().isEmpty()) return recusa(QStringLiteral("Informe a condição testada."), txt_condicao);

    txt_pesquisa->setText(txt_pesquisa->text() + cbo_campo->currentText().trimmed() + QStringLiteral("|@|") +
                          cbo_operador->currentText().trimmed() + QStringLiteral("|@|") + txt_condicao->text().trimmed() +
                          QStringLiteral("|@|"));

    // Each condition is a column of the table, an operator word and a bound value: the text of the
    // "Pesquisa" box never reaches the SQL as it is.
    const QString acumulado = txt_pesquisa->text();
    const int triplas = int(std::lround(acumulado.count(QStringLiteral("|@|")) / 3.0));
    QString filtro;
    kvt::db::Params params{gEmpresa};
    for (int n = 1; n <= triplas; ++n) {
        const CondicaoPesquisa c =
            MontaCondicaoPesquisa(cMovimentoFolha::declaracao(), RetiraCampoTexto(3 * n - 2, acumulado),
                                  RetiraCampoTexto(3 * n - 1, acumulado), RetiraCampoTexto(3 * n, acumulado));
        if (!c.valida) {
            kvt::ui::MsgBox(QStringLiteral("Condição inválida."), kvt::ui::vbExclamation, QStringLiteral("Erro de Consulta"));
            return;
        }
        filtro += QStringLiteral(" AND ") + c.sql;
        params.insert(params.end(), c.parametros.begin(), c.parametros.end());
    }
    params.push_back(gEmpresa);
    const auto rs = gConexao->AbreRecordset(
        QStringLiteral("SELECT m.[Mes Ano], m.[Codigo do Funcionario], f.Nome, m.[Codigo do Movimento],"
                       " t.Nome AS NomeProventoDesconto, m.Quantidade, m.Valor, m.Status"
                       " FROM (SELECT * FROM Movimento_Folha WHERE Empresa = ?") + filtro +
            QStringLiteral(") m, Funcionario f, Tabela_Provento_Desconto t"
                           " WHERE f.Empresa = ? AND f.Codigo = m.[Codigo do Funcionario]"
                           " AND t.Codigo = m.[Codigo do Movimento]"
                           " ORDER BY m.[Mes Ano], m.[Codigo do Funcionario], m.[Codigo do Movimento]"),
        params);
    if (rs.failed()) {
        kvt::ui::MsgBox(rs.error(), kvt::ui::vbExclamation, QStringLiteral("Erro de Consulta"));
        return;
    }
    TDBGrid1->clearContents();
    TDBGrid1->setRowCount(rs.count());
    for (int i = 0; i < rs.count(); ++i) {
        for (int c = 0; c < int(std::size(kColunas)); ++c) {
            QString texto = rs.at(i, c).toString();
            if (c == 5) texto = Format(rs.at(i, c).toCurrency(), QStringLiteral("###,##0.00"));
            if (c == 6) texto = Format(rs.at(i, c).toCurrency(), QStringLiteral("Currency"));
            auto* item = new QTableWidgetItem(texto);
            item->setTextAlignment(kColunas[c].alinhamento);
            TDBGrid1->setItem(i, c, item);
        }
    }
    MontaGrade();
    if (rs.count() > 0) TDBGrid1->setCurrentCell(0, 0);
    TDBGrid1->setFocus();
}

void consulta_movimento_folha::Escolhe()
{
    const int linha = TDBGrid1->currentRow();
    const auto celula = [&](int c) {
        const QTableWidgetItem* i = linha >= 0 ? TDBGrid1->item(linha, c) : nullptr;
        return i ? i->text() : QString();
    };
    gString = celula(0).isEmpty() ? QString()
                                  : celula(0) + QStringLiteral("|@|") + celula(1) + QStringLiteral("|@|") + celula(3) +
                                        QStringLiteral("|@|");
    EventWiring::of(this)->unloadMe();
}

void consulta_movimento_folha::TDBGrid1_DblClick() { Escolhe(); }

void consulta_movimento_folha::TDBGrid1_KeyPress(int& keyAscii)
{
    if (keyAscii == kvt::shell::vbKeyReturn || keyAscii == kvt::shell::vbKeySpace) {
        keyAscii = 0;
        Escolhe();
    }
}

void consulta_movimento_folha::cmd_sair_Click()
{
    EventWiring::of(this)->unloadMe();
}

}  // namespace kvt::staff
