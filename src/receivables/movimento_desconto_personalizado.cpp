#include "receivables/movimento_desconto_personalizado.h"

#include "receivables/movimento_registro.h"

#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "records/cCliente.h"
#include "records/cGrupoCliente.h"
#include "records/cProduto.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_caixa_valor.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_grade.h"
#include "shell/kvt_liberacao.h"
#include "shell/kvt_lista_suspensa.h"
#include "shell/kvt_programas.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kvt::receivables {

namespace {

const QString kPercentualRegra = QStringLiteral("##0.00");
const QString kValorRegra = QStringLiteral("###,##0.0000");
const QString kNaoCadastrado = QStringLiteral("** Não Cadastrado **");
const QString kAtencaoRegra = QStringLiteral("Atenção!");

int codigoDaListaRegra(const QComboBox* lista) { return lista->currentIndex() < 0 ? 0 : lista->currentData().toInt(); }

void carregaListaRegra(QComboBox* lista, const QString& sql, const kvt::db::Params& params = {})
{
    lista->clear();
    const auto rs = gConexao->AbreRecordset(sql, params);
    for (int r = 0; r < rs.count(); ++r) lista->addItem(rs.at(r, 1).toString(), rs.at(r, 0).toInt());
    lista->setCurrentIndex(-1);
}

// The rule grids' columns: header, width in digits, right aligned.
struct ColunaRegra {
    const char* titulo;
    int digitos;
    bool direita;
};
const ColunaRegra kColunasRegra[9] = {
    {"Cod.", 5, true},          {"Razão Social", 24, false},  {"Cod.", 5, true},
    {"Discriminação do Produto", 25, false}, {"% à Descontar", 12, true}, {"$ à Descontar", 12, true},
    {"$ Fixo", 12, true},       {"Operação", 12, true},      {"$ ECF", 12, true},
};

// A rule grid: the customer's (or group's) and product's names joined, in product order.
const QString kGradeCliente = QStringLiteral(R"(SELECT r.[Codigo do Cliente], c.[Razao Social], r.[Codigo do Produto], p.Nome,
       r.[Percentual a Descontar], r.[Valor a Descontar], r.[Preco Fixo], r.Desconto, r.[Preco para ECF]
  FROM Movimento_Desconto_Personalizado r
  LEFT JOIN Cliente c ON c.Codigo = r.[Codigo do Cliente]
  LEFT JOIN Produto p ON p.Codigo = r.[Codigo do Produto]
 WHERE r.[Codigo do Cliente] = ?
 ORDER BY r.[Codigo do Produto])");
const QString kGradeGrupo = QStringLiteral(R"(SELECT r.[Codigo do Grupo de Cliente], g.Nome, r.[Codigo do Produto], p.Nome,
       r.Percentual, r.Valor, r.[Valor Fixo], r.Desconto, r.[Preco para ECF]
  FROM Desconto_Grupo_Cliente r
  LEFT JOIN GrupoCliente g ON g.Codigo = r.[Codigo do Grupo de Cliente]
  LEFT JOIN Produto p ON p.Codigo = r.[Codigo do Produto]
 WHERE r.[Codigo do Grupo de Cliente] = ?
 ORDER BY r.[Codigo do Produto])");

}  // namespace

QString movimento_desconto_personalizado::TextoAuditoria(const Regra& r)
{
    QString t = QStringLiteral("Cli:") + QString::number(r.codigo) + QStringLiteral(" Prod:") + QString::number(r.produto) +
                (r.desconto ? QStringLiteral(" Desc.") : QStringLiteral(" Acresc."));
    if (r.percentual > kvt::Currency()) t += Format(r.percentual, kPercentualRegra) + u'%';
    else if (r.valor > kvt::Currency()) t += QStringLiteral("R$ ") + Format(r.valor, kValorRegra);
    if (r.fixo > kvt::Currency()) t += QStringLiteral(" Fixo=") + Format(r.fixo, kValorRegra);
    if (r.ecf > kvt::Currency()) t += QStringLiteral(" ECF=") + Format(r.ecf, kValorRegra);
    return t;
}

QString movimento_desconto_personalizado::ConfereValores(const Regra& r)
{
    if (r.valor.isZero() && r.percentual.isZero() && r.fixo.isZero())
        return QStringLiteral("Informe o valor, percentual ou preço fixo.");
    if (!r.valor.isZero() && !r.percentual.isZero())
        return QStringLiteral("Apenas o valor ou percentual à descontar dever ser informado.");
    return {};
}

movimento_desconto_personalizado::movimento_desconto_personalizado(bool grupo, QWidget* parent)
    : TelaCadastro(grupo ? QStringLiteral("movimento_desconto_grupo_cliente") : QStringLiteral("movimento_desconto_personalizado"),
                   parent),
      grupo_(grupo)
{
    setWindowTitle(grupo ? QStringLiteral("Movimento de Desconto de Grupo de Cliente")
                         : QStringLiteral("Movimento de Desconto Personalizado"));
    setAlteracaoEmDuasLinhas(true, QString());
    frmDados = new QGroupBox(this);
    frmDados->setObjectName(QStringLiteral("frmDados"));
    txt_cliente = kvt::shell::Campo(frmDados, grupo ? "txt_grupo_cliente" : "txt_cliente");
    dtcboCliente = new QComboBox(frmDados);
    dtcboCliente->setObjectName(grupo ? QStringLiteral("dtcboGrupoCliente") : QStringLiteral("dtcboCliente"));
    txt_produto = kvt::shell::Campo(frmDados, "txt_produto");
    dtcboProduto = new QComboBox(frmDados);
    dtcboProduto->setObjectName(QStringLiteral("dtcboProduto"));
    txt_percentual_descontar = kvt::shell::Campo(frmDados, "txt_percentual_descontar");
    txt_valor_descontar = kvt::shell::Campo(frmDados, "txt_valor_descontar");
    chkAcrescimo = new QCheckBox(QStringLiteral("&Inverte operação"), frmDados);
    chkAcrescimo->setObjectName(QStringLiteral("chkAcrescimo"));
    txtPrecoFixo = kvt::shell::Campo(frmDados, "txtPrecoFixo");
    txtPrecoECF = kvt::shell::Campo(frmDados, "txtPrecoECF");
    auto* g = new QGridLayout(frmDados);
    auto rotulo = [this](const QString& texto, QWidget* campo) {
        auto* l = new QLabel(texto, frmDados);
        l->setBuddy(campo);
        return l;
    };
    g->addWidget(rotulo(grupo ? QStringLiteral("&Grupo de Cliente") : QStringLiteral("&Cliente"), txt_cliente), 0, 0);
    g->addWidget(txt_cliente, 0, 1);
    g->addWidget(dtcboCliente, 0, 2, 1, 3);
    g->addWidget(rotulo(QStringLiteral("P&roduto"), txt_produto), 1, 0);
    g->addWidget(txt_produto, 1, 1);
    g->addWidget(dtcboProduto, 1, 2, 1, 3);
    g->addWidget(rotulo(QStringLiteral("&Percentual à descontar"), txt_percentual_descontar), 2, 0);
    g->addWidget(txt_percentual_descontar, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("%"), frmDados), 2, 2);
    g->addWidget(rotulo(QStringLiteral("&Valor à descontar"), txt_valor_descontar), 3, 0);
    g->addWidget(txt_valor_descontar, 3, 1);
    g->addWidget(chkAcrescimo, 3, 2);
    g->addWidget(rotulo(QStringLiteral("&Preço Fixo"), txtPrecoFixo), 4, 0);
    g->addWidget(txtPrecoFixo, 4, 1);
    g->addWidget(rotulo(QStringLiteral("Preço para EC&F"), txtPrecoECF), 4, 2);
    g->addWidget(txtPrecoECF, 4, 3);
    areaCampos()->addWidget(frmDados);
    grid_dados = new QTableWidget(this);
    grid_dados->setObjectName(QStringLiteral("grid_dados"));
    grid_dados->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_dados->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_dados->verticalHeader()->hide();
    kvt::shell::PreparaGrade(grid_dados);
    areaCampos()->addWidget(grid_dados);

    QLineEdit* valores[] = {txt_percentual_descontar, txt_valor_descontar, txtPrecoFixo, txtPrecoECF};
    for (QLineEdit* t : valores) t->setAlignment(Qt::AlignRight);
    auto enter = [this](QWidget* de, QWidget* para) {
        eventos().keyPress(de, [de, para](int& k) {
            if (auto* lista = qobject_cast<QComboBox*>(de)) {
                if (!kvt::shell::EnterNaLista(lista, k)) return;
            } else if (k == 13) {
                k = 0;
            } else {
                return;
            }
            para->setFocus();
        });
    };
    enter(txt_cliente, dtcboCliente);
    enter(dtcboCliente, txt_produto);
    enter(txt_produto, dtcboProduto);
    enter(dtcboProduto, txt_percentual_descontar);
    for (QLineEdit* t : valores) {
        const bool percentual = t == txt_percentual_descontar;
        QWidget* seguinte = t == txt_percentual_descontar ? static_cast<QWidget*>(txt_valor_descontar)
                            : t == txt_valor_descontar    ? static_cast<QWidget*>(txtPrecoFixo)
                                                          : cmd_ok;
        eventos()
            .keyPress(t, [seguinte](int& k) {
                if (k == '.') k = ',';
                if (k != 13) return;
                k = 0;
                seguinte->setFocus();
            })
            .gotFocus(t, [t] { t->selectAll(); })
            .lostFocus(t, [this, t, percentual] {
                if (estado() == Estado::Navegando || t->text().trimmed().isEmpty()) return;
                kvt::shell::ConfereCaixaValor(t, percentual ? kPercentualRegra : kValorRegra, QStringLiteral("Valor inválido."), kAtencaoRegra,
                                              percentual ? 2 : 4);
            });
    }
    eventos()
        .activate([this] { Form_Activate(); })
        .gotFocus(txt_cliente, [this] {
            if (estado() == Estado::Incluindo) txt_cliente->clear();
        })
        .lostFocus(txt_cliente, [this] { txt_cliente_LostFocus(); })
        .lostFocus(dtcboCliente, [this] { dtcboCliente_LostFocus(); })
        .lostFocus(txt_produto, [this] { txt_produto_LostFocus(); })
        .lostFocus(dtcboProduto, [this] { dtcboProduto_LostFocus(); })
        .click(grid_dados, [this] { grid_dados_Click(); })
        .keyPress(grid_dados, [this](int& k) { grid_dados_KeyPress(k); });

    if (grupo_) carregaListaRegra(dtcboCliente, QStringLiteral("SELECT Codigo, Nome FROM GrupoCliente ORDER BY Nome"));
    else
        carregaListaRegra(dtcboCliente, QStringLiteral("SELECT Codigo, [Razao Social] FROM Cliente WHERE Inativo = ? ORDER BY [Razao Social]"),
                     {0});
    carregaListaRegra(dtcboProduto, QStringLiteral("SELECT Codigo, Nome FROM Produto WHERE Inativo = ? ORDER BY Nome"), {0});
    MontaCabecalhoGrid();
    AjustaBotoes();
    resize(std::max(960, minimumSizeHint().width()), 480);
    CentralizaForm(this);
}

void movimento_desconto_personalizado::Form_Activate()
{
    if (aberta_) {
        // Rules are not kept per company, but level 5's rights are: shown again for another
        // company, the buttons follow that company's release window.
        if (empresaAtivada_ != gEmpresa) {
            empresaAtivada_ = gEmpresa;
            atualizaBotoes();
            if (estado() == Estado::Navegando && cmd_novo->isEnabled()) cmd_novo->setFocus();
        }
        return;
    }
    aberta_ = true;
    empresaAtivada_ = gEmpresa;
    if (cmd_novo->isEnabled()) cmd_novo->setFocus();
}

bool movimento_desconto_personalizado::DigitacaoPermitida() const { return !kvt::shell::EmpresaForaDaLiberacao(); }

// Ok and Cancelar show only while a rule is typed or altered.
void movimento_desconto_personalizado::AjustaBotoes()
{
    const bool digitando = estado() != Estado::Navegando;
    cmd_ok->setVisible(digitando);
    cmd_cancelar->setVisible(digitando);
}

// --- The grid ----------------------------------------------------------------------------------

void movimento_desconto_personalizado::MontaCabecalhoGrid()
{
    grid_dados->clear();
    grid_dados->setColumnCount(9);
    grid_dados->setRowCount(1);
    const QFontMetrics fm(font());
    for (int c = 0; c < 9; ++c) {
        const ColunaRegra& k = kColunasRegra[c];
        auto* h = new QTableWidgetItem(c == 1 && grupo_ ? QStringLiteral("Nome") : QString::fromUtf8(k.titulo));
        h->setTextAlignment(k.direita ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
        grid_dados->setHorizontalHeaderItem(c, h);
        grid_dados->setColumnWidth(c, fm.horizontalAdvance(QString(k.digitos, u'9')));
        grid_dados->setItem(0, c, new QTableWidgetItem);
    }
    kvt::shell::AjustaGrade(grid_dados);
    GradeInteira();
}

void movimento_desconto_personalizado::GradeInteira()
{
    const int colunas = grid_dados->horizontalHeader()->length();
    grid_dados->setMinimumWidth(colunas + 2 * grid_dados->frameWidth() + grid_dados->verticalScrollBar()->sizeHint().width());
    if (layout()) layout()->activate();
    if (width() < minimumSizeHint().width()) resize(minimumSizeHint().width(), height());
}

void movimento_desconto_personalizado::CarregaGrid()
{
    MontaCabecalhoGrid();
    const auto rs = gConexao->AbreRecordset(grupo_ ? kGradeGrupo : kGradeCliente, {regra_.codigo});
    grid_dados->setRowCount(rs.count() + 1);
    for (int r = 0; r < rs.count(); ++r) {
        auto nome = [&](int c) { return rs.at(r, c).isNull() ? kNaoCadastrado : rs.at(r, c).toString(); };
        const QString textos[9] = {
            QString::number(rs.at(r, 0).toInt()), nome(1), QString::number(rs.at(r, 2).toInt()), nome(3),
            Format(rs.at(r, 4).toCurrency(), kPercentualRegra), Format(rs.at(r, 5).toCurrency(), kValorRegra),
            Format(rs.at(r, 6).toCurrency(), kValorRegra),
            rs.at(r, 7).toBool() ? QStringLiteral("Desconto") : QStringLiteral("Acréscimo"),
            Format(rs.at(r, 8).toCurrency(), kValorRegra)};
        for (int c = 0; c < 9; ++c) {
            auto* it = new QTableWidgetItem(textos[c]);
            it->setTextAlignment(kColunasRegra[c].direita ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
            grid_dados->setItem(r, c, it);
        }
    }
    for (int c = 0; c < 9; ++c) grid_dados->setItem(rs.count(), c, new QTableWidgetItem);
    kvt::shell::AjustaGrade(grid_dados);
    GradeInteira();
    grid_dados->setCurrentCell(rs.count(), 0);
}

void movimento_desconto_personalizado::SelecionaLinhaGrid(int linha)
{
    if (estado() != Estado::Navegando || linha < 0) return;
    const QTableWidgetItem* codigo = grid_dados->item(linha, 0);
    const QTableWidgetItem* produto = grid_dados->item(linha, 2);
    if (!codigo || codigo->text().isEmpty() || !produto) return;
    if (!localiza(codigo->text().toInt(), produto->text().toInt())) return;
    mostraCampos();
    if (cmd_alterar->isEnabled()) cmd_alterar->setFocus();
}

void movimento_desconto_personalizado::grid_dados_Click() { SelecionaLinhaGrid(grid_dados->currentRow()); }

void movimento_desconto_personalizado::grid_dados_KeyPress(int& keyAscii)
{
    if (keyAscii != 13) return;
    keyAscii = 0;
    SelecionaLinhaGrid(grid_dados->currentRow());
}

// --- Records -----------------------------------------------------------------------------------

void movimento_desconto_personalizado::copiaDoRegistro()
{
    if (grupo_)
        regra_ = {grupoRegra_.CodigoGrupoCliente, grupoRegra_.CodigoProduto, grupoRegra_.Percentual, grupoRegra_.Valor,
                  grupoRegra_.ValorFixo, grupoRegra_.PrecoECF, grupoRegra_.Desconto};
    else
        regra_ = {cliente_.CodigoCliente, cliente_.CodigoProduto, cliente_.PercentualDescontar, cliente_.ValorDescontar,
                  cliente_.PrecoFixo, cliente_.PrecoECF, cliente_.Desconto};
}

bool movimento_desconto_personalizado::localiza(int codigo, int produto)
{
    if (!(grupo_ ? grupoRegra_.LocalizarCodigo(codigo, produto) : cliente_.LocalizarCodigo(codigo, produto))) return false;
    copiaDoRegistro();
    return true;
}

QString movimento_desconto_personalizado::DescricaoRegistro() const
{
    // While a rule is typed, the rule as it will be stored.
    return TextoAuditoria(estado() == Estado::Navegando ? regra_ : regraDaTela());
}

bool movimento_desconto_personalizado::existe(int codigo, int produto) const
{
    if (grupo_) return cDescontoGrupoCliente().LocalizarCodigo(codigo, produto);
    return cMovimentoDescontoPersonalizado().LocalizarCodigo(codigo, produto);
}

bool movimento_desconto_personalizado::LocalizaRegistro(Movimento movimento)
{
    // The moves walk every rule in key order (no company).
    auto move = [this](auto& r, Movimento m) {
        switch (m) {
        case Movimento::Primeiro: return r.LocalizarPrimeiro();
        case Movimento::Anterior: return r.LocalizarAnterior();
        case Movimento::Proximo: return r.LocalizarProximo();
        case Movimento::Ultimo: return r.LocalizarUltimo();
        }
        return false;
    };
    const bool achou = grupo_ ? move(grupoRegra_, movimento) : move(cliente_, movimento);
    if (achou) copiaDoRegistro();
    return DepoisDoMovimento(*this, movimento, achou, aberta_, QStringLiteral("Não há registro nesta tabela."));
}

bool movimento_desconto_personalizado::LocalizaDepoisDeExcluir()
{
    const bool achou = grupo_ ? grupoRegra_.LocalizarUltimo() : cliente_.LocalizarUltimo();
    if (achou) copiaDoRegistro();
    else
        MontaCabecalhoGrid();
    return achou;
}

// --- Fields ------------------------------------------------------------------------------------

void movimento_desconto_personalizado::LimpaCampos()
{
    for (QLineEdit* t : {txt_cliente, txt_produto, txt_percentual_descontar, txt_valor_descontar, txtPrecoFixo, txtPrecoECF})
        t->clear();
    dtcboCliente->setCurrentIndex(-1);
    dtcboProduto->setCurrentIndex(-1);
    chkAcrescimo->setChecked(false);
}

void movimento_desconto_personalizado::mostraCampos()
{
    txt_cliente->setText(QString::number(regra_.codigo));
    dtcboCliente->setCurrentIndex(dtcboCliente->findData(regra_.codigo));
    txt_produto->setText(QString::number(regra_.produto));
    dtcboProduto->setCurrentIndex(dtcboProduto->findData(regra_.produto));
    txt_percentual_descontar->setText(Format(regra_.percentual, kPercentualRegra));
    txt_valor_descontar->setText(Format(regra_.valor, kValorRegra));
    txtPrecoFixo->setText(Format(regra_.fixo, kValorRegra));
    txtPrecoECF->setText(Format(regra_.ecf, kValorRegra));
    chkAcrescimo->setChecked(!regra_.desconto);
}

void movimento_desconto_personalizado::MostraRegistro()
{
    mostraCampos();
    CarregaGrid();
    frmDados->setEnabled(false);
}

void movimento_desconto_personalizado::HabilitaCampos(bool habilita, bool novo)
{
    frmDados->setEnabled(habilita);
    if (!habilita) return;
    (novo ? txt_cliente : txt_percentual_descontar)->setFocus();
}

bool movimento_desconto_personalizado::confereCliente()
{
    const int codigo = txt_cliente->text().trimmed().toInt();
    if (grupo_) {
        cGrupoCliente g;
        if (!g.LocalizarCodigo(codigo)) {
            // A code no group has: the list is cleared and the code stays to be mended.
            dtcboCliente->setCurrentIndex(-1);
            txt_cliente->setFocus();
            return false;
        }
        dtcboCliente->setCurrentIndex(dtcboCliente->findData(codigo));
        txt_produto->setFocus();
        return true;
    }
    cCliente c;
    if (!c.LocalizarCodigo(codigo)) {
        kvt::ui::MsgBox(QStringLiteral("Cliente não cadastrado."), kvt::ui::vbInformation, kAtencaoRegra);
    } else if (c.Inativo) {
        kvt::ui::MsgBox(QStringLiteral("O cliente ") + c.RazaoSocial.trimmed() + QStringLiteral(" está inativo."),
                        kvt::ui::vbInformation, kAtencaoRegra);
    } else {
        dtcboCliente->setCurrentIndex(dtcboCliente->findData(codigo));
        txt_produto->setFocus();
        return true;
    }
    kvt::shell::FocoNoCampoRecusado(txt_cliente);
    return false;
}

void movimento_desconto_personalizado::txt_cliente_LostFocus()
{
    if (estado() == Estado::Navegando || txt_cliente->text().trimmed().toInt() <= 0) return;
    confereCliente();
}

void movimento_desconto_personalizado::dtcboCliente_LostFocus()
{
    if (estado() == Estado::Navegando || dtcboCliente->currentIndex() < 0) return;
    txt_cliente->setText(QString::number(codigoDaListaRegra(dtcboCliente)));
    confereCliente();
}

bool movimento_desconto_personalizado::confereProduto()
{
    const int codigo = txt_produto->text().trimmed().toInt();
    cProduto p;
    if (!p.LocalizarCodigo(codigo)) {
        kvt::ui::MsgBox(QStringLiteral("Produto não cadastrado."), kvt::ui::vbInformation, kAtencaoRegra);
    } else if (p.Inativo) {
        kvt::ui::MsgBox(QStringLiteral("O produto ") + p.Nome.trimmed() + QStringLiteral(" está inativo."),
                        kvt::ui::vbInformation, QStringLiteral("Produto Inativo!"));
    } else if (estado() == Estado::Incluindo && existe(codigoDaListaRegra(dtcboCliente), codigo)) {
        kvt::ui::MsgBox(QStringLiteral("Este produto já tem preço personalizado para este cliente.\n\nMude o produto informado."),
                        kvt::ui::vbInformation, QStringLiteral("Duplicidade de Registro!"));
        txt_produto->clear();
        dtcboProduto->setCurrentIndex(-1);
        kvt::shell::FocoNoCampoRecusado(dtcboProduto);
        return false;
    } else {
        dtcboProduto->setCurrentIndex(dtcboProduto->findData(codigo));
        txt_percentual_descontar->setFocus();
        return true;
    }
    kvt::shell::FocoNoCampoRecusado(txt_produto);
    return false;
}

void movimento_desconto_personalizado::txt_produto_LostFocus()
{
    const QString texto = txt_produto->text();
    if (ContemLetra(texto)) {
        // A typed name goes to the control now focused (the product list) as its keys.
        txt_produto->clear();
        if (QWidget* foco = QApplication::focusWidget()) {
            for (const QChar c : texto) {
                QKeyEvent tecla(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
                QApplication::sendEvent(foco, &tecla);
            }
        }
        return;
    }
    if (estado() == Estado::Navegando || texto.trimmed().toInt() <= 0) return;
    confereProduto();
}

void movimento_desconto_personalizado::dtcboProduto_LostFocus()
{
    if (estado() == Estado::Navegando || dtcboProduto->currentIndex() < 0) return;
    txt_produto->setText(QString::number(codigoDaListaRegra(dtcboProduto)));
    confereProduto();
}

movimento_desconto_personalizado::Regra movimento_desconto_personalizado::regraDaTela() const
{
    auto valor = [](const QLineEdit* t, int casas) {
        return kvt::shell::ValorDaCaixa(t, casas).value_or(kvt::Currency());
    };
    return {codigoDaListaRegra(dtcboCliente), codigoDaListaRegra(dtcboProduto), valor(txt_percentual_descontar, 2),
            valor(txt_valor_descontar, 4), valor(txtPrecoFixo, 4), valor(txtPrecoECF, 4), !chkAcrescimo->isChecked()};
}

kvt::shell::Verificacao movimento_desconto_personalizado::VerificaCampos()
{
    if (dtcboCliente->currentIndex() < 0)
        return {grupo_ ? QStringLiteral("Escolha o grupo de clientes.") : QStringLiteral("Escolha o cliente."), kAtencaoRegra,
                dtcboCliente};
    if (dtcboProduto->currentIndex() < 0) return {QStringLiteral("Escolha o produto."), kAtencaoRegra, dtcboProduto};
    for (auto [caixa, casas] : {std::pair{txt_percentual_descontar, 2}, {txt_valor_descontar, 4}, {txtPrecoFixo, 4}, {txtPrecoECF, 4}})
        if (!caixa->text().trimmed().isEmpty() && !kvt::shell::ValorDaCaixa(caixa, casas))
            return {QStringLiteral("Valor inválido."), kAtencaoRegra, caixa};
    const Regra r = regraDaTela();
    const QString valores = ConfereValores(r);
    if (!valores.isEmpty()) return {valores, kAtencaoRegra, txt_valor_descontar};
    const bool mesmaChave = estado() == Estado::Alterando && r.codigo == regra_.codigo && r.produto == regra_.produto;
    if (!mesmaChave && existe(r.codigo, r.produto))
        return {QStringLiteral("Este produto já tem preço personalizado para este cliente.\n\nMude o produto informado."),
                QStringLiteral("Duplicidade de Registro!"), dtcboProduto};
    return kvt::shell::Verificacao::ok();
}

bool movimento_desconto_personalizado::GravaRegistro(bool novo)
{
    const Regra r = regraDaTela();
    bool ok;
    if (grupo_) {
        grupoRegra_.CodigoGrupoCliente = r.codigo;
        grupoRegra_.CodigoProduto = r.produto;
        grupoRegra_.Percentual = r.percentual;
        grupoRegra_.Valor = r.valor;
        grupoRegra_.Desconto = r.desconto;
        grupoRegra_.ValorFixo = r.fixo;
        grupoRegra_.PrecoECF = r.ecf;
        ok = novo ? grupoRegra_.Incluir() : grupoRegra_.Alterar(regra_.codigo, regra_.produto);
    } else {
        cliente_.CodigoCliente = r.codigo;
        cliente_.CodigoProduto = r.produto;
        cliente_.PercentualDescontar = r.percentual;
        cliente_.ValorDescontar = r.valor;
        cliente_.Desconto = r.desconto;
        cliente_.PrecoFixo = r.fixo;
        cliente_.PrecoECF = r.ecf;
        ok = novo ? cliente_.Incluir() : cliente_.Alterar(regra_.codigo, regra_.produto);
    }
    if (ok) regra_ = r;
    return ok;
}

void movimento_desconto_personalizado::DepoisDeGravar(bool novo)
{
    cmd_novo->setFocus();
    if (novo || grupo_) return;
    cCliente c;
    if (c.LocalizarCodigo(regra_.codigo) && c.GrupoDesconto() > 0) AtualizaPrecoGrupo(c.GrupoDesconto(), regra_.produto);
}

void movimento_desconto_personalizado::AtualizaPrecoGrupo(int grupo, int produto)
{
    const auto rs = gConexao->AbreRecordset(
        QStringLiteral("SELECT Codigo FROM Cliente WHERE [Codigo do Grupo de Cliente] = ? AND Codigo <> ? ORDER BY Codigo"),
        {grupo, regra_.codigo});
    const QString nome = nomeTela();
    if (rs.count() > 0 &&
        kvt::ui::MsgBox(QStringLiteral("Existe ") + QString::number(rs.count()) +
                            QStringLiteral(" Cliente(s) no mesmo Grupo de Cliente.\r\nDeseja alterar para este(s) outro(s) cliente(s)?"),
                        kvt::ui::vbYesNo + kvt::ui::vbQuestion, QStringLiteral("Alteração de Preço Personalizado!")) == kvt::ui::vbYes) {
        // One transaction for the copies, each customer's rule read under lock and changed in a
        // step of its own: a refused change undoes that customer's alone, the others go on, and
        // "Alterado" is audited only for a rule that was changed. The refusals are told after it.
        QStringList falhas;
        kvt::db::Transacao t(*gConexao);
        GravaAuditoria(1, nome, kvt::shell::AuditoriaConfirmacao,
                       QStringLiteral("Será alterado ") + QString::number(rs.count()) + QStringLiteral(" Preço de Cliente(s)"));
        for (int i = 0; i < rs.count(); ++i) {
            const int outro = rs.at(i, 0).toInt();
            const QString codigo = QString::number(outro);
            bool existe = false;
            const bool alterado = kvt::db::EmPasso(*gConexao, [&] {
                cMovimentoDescontoPersonalizado m;
                existe = m.LocalizarCodigoParaAtualizar(outro, produto);
                if (!existe) return false;
                m.PercentualDescontar = regra_.percentual;
                m.ValorDescontar = regra_.valor;
                m.Desconto = regra_.desconto;
                m.PrecoFixo = regra_.fixo;
                m.PrecoECF = regra_.ecf;
                return m.Alterar(outro, produto);
            });
            if (!existe) {
                GravaAuditoria(1, nome, kvt::shell::AuditoriaConfirmacao, QStringLiteral("ERRO Preço pers. inexistente. Cliente:") + codigo);
                falhas << QStringLiteral("Registro de Preço Personalizado Inexistente!\r\nCodigo do Cliente: ") + codigo;
            } else if (alterado) {
                GravaAuditoria(1, nome, kvt::shell::AuditoriaConfirmacao, QStringLiteral("Alterado o preço pers. Cliente:") + codigo);
            } else {
                GravaAuditoria(1, nome, kvt::shell::AuditoriaConfirmacao, QStringLiteral("ERRO ao alterar o preço pers. Cliente:") + codigo);
                falhas << QStringLiteral("Não foi possível alterar o Preço Personalizado!\r\nCodigo do Cliente: ") + codigo;
            }
        }
        if (t.aberta() && !t.Confirma()) falhas = QStringList{QStringLiteral("Não foi possível alterar o Preço Personalizado!")};
        for (const QString& f : falhas) kvt::ui::MsgBox(f, kvt::ui::vbInformation, QStringLiteral("Erro de Integridade!"));
    }
    if (!localiza(regra_.codigo, regra_.produto))
        kvt::ui::MsgBox(QStringLiteral("Registro ATUAL de Preço Personalizado Inexistente!"), kvt::ui::vbInformation,
                        QStringLiteral("Erro de Integridade!"));
}

bool movimento_desconto_personalizado::ExcluiRegistro()
{
    return grupo_ ? grupoRegra_.Excluir(regra_.codigo, regra_.produto) : cliente_.Excluir(regra_.codigo, regra_.produto);
}

bool movimento_desconto_personalizado::ConfirmaExclusao()
{
    return regra_.codigo > 0 &&
           kvt::ui::MsgBox(QStringLiteral("Deseja excluir este registro?"), kvt::ui::vbYesNo + kvt::ui::vbQuestion + kvt::ui::vbDefaultButton2,
                           QStringLiteral("Exclusão de Registro!")) == kvt::ui::vbYes;
}

bool movimento_desconto_personalizado::PesquisaRegistro()
{
    gString.clear();
    kvt::shell::AbreFormulario(QStringLiteral("consulta_movimento_desconto_personalizado"), true);
    if (gString.isEmpty()) return false;
    const int cliente = RetiraGString(1).trimmed().toInt();
    const int produto = RetiraGString(2).trimmed().toInt();
    gString.clear();
    return localiza(cliente, produto);
}

}  // namespace kvt::receivables
