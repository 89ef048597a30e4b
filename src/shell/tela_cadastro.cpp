#include "shell/tela_cadastro.h"

#include "platform/db/conexao.h"
#include "platform/ui.h"
#include "shell/kvt_auditoria.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <exception>

namespace kvt::shell {

namespace {

QPushButton* botao(QWidget* dono, const char* nome, const QString& texto, const QString& dica)
{
    auto* b = new QPushButton(texto, dono);
    b->setObjectName(QString::fromLatin1(nome));
    b->setToolTip(dica);
    b->setAutoDefault(false);
    return b;
}

bool semModificador(int keyCode)
{
    return (keyCode & Qt::KeyboardModifierMask) == 0;
}

}  // namespace

TelaCadastro::TelaCadastro(const QString& nomeTela, QWidget* parent)
    : QDialog(parent), nomeTela_(nomeTela)
{
    setObjectName(nomeTela);
    auto* raiz = new QVBoxLayout(this);
    campos_ = new QVBoxLayout;
    raiz->addLayout(campos_);

    cmd_novo = botao(this, "cmd_novo", QStringLiteral("&Novo"), QStringLiteral("Novo registro (F2)"));
    cmd_alterar = botao(this, "cmd_alterar", QStringLiteral("&Alterar"), QStringLiteral("Altera o registro (F3)"));
    cmd_excluir = botao(this, "cmd_excluir", QStringLiteral("&Excluir"), QStringLiteral("Exclui o registro (F4)"));
    cmd_pesquisa = botao(this, "cmd_pesquisa", QStringLiteral("&Pesquisa"), QStringLiteral("Pesquisa (F5)"));
    cmd_primeiro = botao(this, "cmd_primeiro", QStringLiteral("|<"), QStringLiteral("Primeiro registro (F7)"));
    cmd_anterior = botao(this, "cmd_anterior", QStringLiteral("<"), QStringLiteral("Registro anterior (F8)"));
    cmd_proximo = botao(this, "cmd_proximo", QStringLiteral(">"), QStringLiteral("Próximo registro (F9)"));
    cmd_ultimo = botao(this, "cmd_ultimo", QStringLiteral(">|"), QStringLiteral("Último registro (F10)"));
    cmd_ok = botao(this, "cmd_ok", QStringLiteral("&Ok"), QStringLiteral("Confirma (F11)"));
    cmd_cancelar = botao(this, "cmd_cancelar", QStringLiteral("&Cancelar"), QStringLiteral("Cancela (F12)"));
    cmd_sair = botao(this, "cmd_sair", QStringLiteral("&Sair"), QStringLiteral("Sair"));

    auto* linha = new QHBoxLayout;
    for (QPushButton* b : {cmd_novo, cmd_alterar, cmd_excluir, cmd_pesquisa, cmd_primeiro, cmd_anterior,
                           cmd_proximo, cmd_ultimo, cmd_ok, cmd_cancelar, cmd_sair})
        linha->addWidget(b);
    raiz->addLayout(linha);

    connect(cmd_novo, &QPushButton::clicked, this, [this] { cmd_novo_Click(); });
    connect(cmd_alterar, &QPushButton::clicked, this, [this] { cmd_alterar_Click(); });
    connect(cmd_excluir, &QPushButton::clicked, this, [this] { cmd_excluir_Click(); });
    connect(cmd_pesquisa, &QPushButton::clicked, this, [this] { cmd_pesquisa_Click(); });
    connect(cmd_primeiro, &QPushButton::clicked, this, [this] { cmd_primeiro_Click(); });
    connect(cmd_anterior, &QPushButton::clicked, this, [this] { cmd_anterior_Click(); });
    connect(cmd_proximo, &QPushButton::clicked, this, [this] { cmd_proximo_Click(); });
    connect(cmd_ultimo, &QPushButton::clicked, this, [this] { cmd_ultimo_Click(); });
    connect(cmd_ok, &QPushButton::clicked, this, [this] { cmd_ok_Click(); });
    connect(cmd_cancelar, &QPushButton::clicked, this, [this] { cmd_cancelar_Click(); });
    connect(cmd_sair, &QPushButton::clicked, this, [this] { cmd_sair_Click(); });

    atualizaBotoes();
}

TelaCadastro::~TelaCadastro() = default;

void TelaCadastro::setEstado(Estado e)
{
    estado_ = e;
    atualizaBotoes();
}

void TelaCadastro::atualizaBotoes()
{
    const bool navegando = estado_ == Estado::Navegando;
    cmd_novo->setEnabled(navegando);
    cmd_alterar->setEnabled(navegando && temRegistro_);
    cmd_excluir->setEnabled(navegando && temRegistro_);
    cmd_pesquisa->setEnabled(navegando);
    for (QPushButton* b : {cmd_primeiro, cmd_anterior, cmd_proximo, cmd_ultimo}) b->setEnabled(navegando);
    cmd_ok->setEnabled(!navegando);
    cmd_cancelar->setEnabled(!navegando);
    cmd_sair->setEnabled(navegando);
}

void TelaCadastro::registroCarregado(bool encontrado)
{
    temRegistro_ = encontrado;
    if (encontrado) MostraRegistro();
    atualizaBotoes();
}

void TelaCadastro::Form_Load()
{
    if (carregada_) return;
    carregada_ = true;
    GravaAuditoria(1, nomeTela_, AuditoriaAbertura, QString());
    HabilitaCampos(false, false);
    if (LocalizaRegistro(Movimento::Ultimo)) registroCarregado(true);
    else {
        LimpaCampos();
        registroCarregado(false);
    }
}

void TelaCadastro::Form_Unload()
{
    if (descarregada_) return;
    descarregada_ = true;
    GravaAuditoria(1, nomeTela_, AuditoriaFechamento, QString());
}

void TelaCadastro::showEvent(QShowEvent* e)
{
    Form_Load();
    QDialog::showEvent(e);
}

void TelaCadastro::closeEvent(QCloseEvent* e)
{
    // A record being typed is not dropped by the window's close box: Cancelar or Ok first.
    if (estado_ != Estado::Navegando) {
        e->ignore();
        return;
    }
    Form_Unload();
    QDialog::closeEvent(e);
}

void TelaCadastro::keyPressEvent(QKeyEvent* e)
{
    const int code = e->key() | int(e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
    if (code >= Qt::Key_F2 && code <= Qt::Key_F12) {
        Form_KeyDown(code);
        e->accept();
        return;
    }
    if (e->key() == Qt::Key_Escape) {   // the dialog's Esc would close it behind the protocol
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TelaCadastro::Form_KeyDown(int keyCode)
{
    if (!semModificador(keyCode)) return;
    auto aciona = [](QPushButton* b, auto handler) {
        if (b->isEnabled()) handler();
    };
    switch (keyCode) {
    case Qt::Key_F2: aciona(cmd_novo, [this] { cmd_novo_Click(); }); break;
    case Qt::Key_F3: aciona(cmd_alterar, [this] { cmd_alterar_Click(); }); break;
    case Qt::Key_F4: aciona(cmd_excluir, [this] { cmd_excluir_Click(); }); break;
    case Qt::Key_F5: aciona(cmd_pesquisa, [this] { cmd_pesquisa_Click(); }); break;
    case Qt::Key_F7: aciona(cmd_primeiro, [this] { cmd_primeiro_Click(); }); break;
    case Qt::Key_F8: aciona(cmd_anterior, [this] { cmd_anterior_Click(); }); break;
    case Qt::Key_F9: aciona(cmd_proximo, [this] { cmd_proximo_Click(); }); break;
    case Qt::Key_F10: aciona(cmd_ultimo, [this] { cmd_ultimo_Click(); }); break;
    case Qt::Key_F11: aciona(cmd_ok, [this] { cmd_ok_Click(); }); break;
    case Qt::Key_F12: aciona(cmd_cancelar, [this] { cmd_cancelar_Click(); }); break;
    default: break;
    }
}

void TelaCadastro::cmd_novo_Click()
{
    GravaAuditoria(1, nomeTela_, AuditoriaNovo, QString());
    descricaoAntes_.clear();
    LimpaCampos();
    setEstado(Estado::Incluindo);
    HabilitaCampos(true, true);
}

void TelaCadastro::cmd_alterar_Click()
{
    GravaAuditoria(1, nomeTela_, AuditoriaAlterar, QString());
    if (!temRegistro_) return;
    descricaoAntes_ = DescricaoRegistro();
    setEstado(Estado::Alterando);
    HabilitaCampos(true, false);
}

bool TelaCadastro::emTransacao(const std::function<bool()>& trabalho, QString* erro)
{
    db::cConexao* con = gConexao;
    if (con == nullptr || !con->IniciaTransacao()) {
        *erro = con ? con->lastError() : QString();
        return false;
    }
    bool feito = false;
    try {
        feito = trabalho();
    } catch (const std::exception& ex) {
        *erro = QString::fromUtf8(ex.what());
        feito = false;
    }
    if (feito) feito = con->ConfirmaTransacao();
    if (!feito) con->CancelaTransacao();
    return feito;
}

void TelaCadastro::cmd_excluir_Click()
{
    GravaAuditoria(1, nomeTela_, AuditoriaExcluir, QString());
    if (!temRegistro_) return;
    if (ui::MsgBox(QStringLiteral("Deseja Realmente Excluir Este Registro?"),
                   ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2,
                   QStringLiteral("Exclusão de Registro!")) != ui::vbYes)
        return;
    GravaAuditoria(1, nomeTela_, AuditoriaConfirmacao, QStringLiteral("Exclusão: ") + DescricaoRegistro());

    QString erro;
    if (!emTransacao([this] { return ExcluiRegistro(); }, &erro)) {
        ui::MsgBox(erro.isEmpty() ? QStringLiteral("Não foi possível excluir este registro!") : erro,
                   ui::vbInformation, QStringLiteral("Erro de Integridade!"));
        return;
    }
    LimpaCampos();
    const bool outro = LocalizaRegistro(Movimento::Ultimo);
    registroCarregado(outro);
    if (!outro) cmd_novo->setFocus();
}

void TelaCadastro::cmd_pesquisa_Click()
{
    GravaAuditoria(1, nomeTela_, AuditoriaPesquisa, QString());
    if (PesquisaRegistro()) registroCarregado(true);
}

void TelaCadastro::move(Movimento m, int operacao)
{
    GravaAuditoria(1, nomeTela_, operacao, QString());
    if (LocalizaRegistro(m)) registroCarregado(true);
}

void TelaCadastro::cmd_primeiro_Click() { move(Movimento::Primeiro, AuditoriaPrimeiro); }
void TelaCadastro::cmd_anterior_Click() { move(Movimento::Anterior, AuditoriaAnterior); }
void TelaCadastro::cmd_proximo_Click() { move(Movimento::Proximo, AuditoriaProximo); }
void TelaCadastro::cmd_ultimo_Click() { move(Movimento::Ultimo, AuditoriaUltimo); }

void TelaCadastro::cmd_ok_Click()
{
    if (estado_ == Estado::Navegando) return;
    const Verificacao v = VerificaCampos();
    if (!v.valida()) {
        ui::MsgBox(v.mensagem, ui::vbInformation, v.titulo);
        if (v.foco) v.foco->setFocus();
        return;
    }
    const bool novo = estado_ == Estado::Incluindo;
    const QString depois = DescricaoRegistro();
    GravaAuditoria(1, nomeTela_, AuditoriaConfirmacao,
                   novo ? depois : QStringLiteral("De:") + descricaoAntes_ + QStringLiteral(" Para:") + depois);

    QString erro;
    if (!emTransacao([this, novo] { return GravaRegistro(novo); }, &erro)) {
        // The typed record stays on the screen, in the same state, so nothing typed is lost.
        ui::MsgBox(erro.isEmpty() ? (novo ? QStringLiteral("Não foi possível incluir este registro!")
                                          : QStringLiteral("Não foi possível alterar este registro!"))
                                  : erro,
                   ui::vbInformation, QStringLiteral("Erro de Verificação!"));
        return;
    }
    temRegistro_ = true;
    HabilitaCampos(false, false);
    setEstado(Estado::Navegando);
    MostraRegistro();
}

void TelaCadastro::cmd_cancelar_Click()
{
    GravaAuditoria(1, nomeTela_, AuditoriaCancelar, QString());
    HabilitaCampos(false, false);
    setEstado(Estado::Navegando);
    if (temRegistro_) MostraRegistro();
    else LimpaCampos();
}

void TelaCadastro::cmd_sair_Click()
{
    if (estado_ != Estado::Navegando) return;
    Form_Unload();
    done(QDialog::Rejected);
}

// ---------------------------------------------------------------------------------------------

TelaRelatorio::TelaRelatorio(const QString& nomeTela, QWidget* parent)
    : QDialog(parent), nomeTela_(nomeTela)
{
    setObjectName(nomeTela);
    auto* raiz = new QVBoxLayout(this);
    campos_ = new QVBoxLayout;
    raiz->addLayout(campos_);
    cmd_imprimir = botao(this, "cmd_imprimir", QStringLiteral("&Imprimir"), QStringLiteral("Imprime (F6)"));
    cmd_visualizar = botao(this, "cmd_visualizar", QStringLiteral("&Visualizar"), QStringLiteral("Visualiza (F9)"));
    cmd_sair = botao(this, "cmd_sair", QStringLiteral("&Sair"), QStringLiteral("Sair"));
    auto* linha = new QHBoxLayout;
    linha->addWidget(cmd_imprimir);
    linha->addWidget(cmd_visualizar);
    linha->addWidget(cmd_sair);
    raiz->addLayout(linha);
    connect(cmd_imprimir, &QPushButton::clicked, this, [this] { cmd_imprimir_Click(); });
    connect(cmd_visualizar, &QPushButton::clicked, this, [this] { cmd_visualizar_Click(); });
    connect(cmd_sair, &QPushButton::clicked, this, [this] { cmd_sair_Click(); });
}

void TelaRelatorio::Form_Load()
{
    if (carregada_) return;
    carregada_ = true;
    GravaAuditoria(1, nomeTela_, AuditoriaAbertura, QString());
}

void TelaRelatorio::Form_Unload()
{
    if (descarregada_) return;
    descarregada_ = true;
    GravaAuditoria(1, nomeTela_, AuditoriaFechamento, QString());
}

void TelaRelatorio::showEvent(QShowEvent* e)
{
    Form_Load();
    QDialog::showEvent(e);
}

void TelaRelatorio::closeEvent(QCloseEvent* e)
{
    Form_Unload();
    QDialog::closeEvent(e);
}

void TelaRelatorio::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F6 || e->key() == Qt::Key_F9) {
        Form_KeyDown(e->key() | int(e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)));
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TelaRelatorio::Form_KeyDown(int keyCode)
{
    if (!semModificador(keyCode)) return;
    if (keyCode == Qt::Key_F6 && cmd_imprimir->isEnabled()) cmd_imprimir_Click();
    else if (keyCode == Qt::Key_F9 && cmd_visualizar->isEnabled()) cmd_visualizar_Click();
}

void TelaRelatorio::cmd_imprimir_Click()
{
    if (Imprimir()) GravaAuditoria(1, nomeTela_, AuditoriaImprimir, QString());
}

void TelaRelatorio::cmd_visualizar_Click()
{
    if (Visualizar()) GravaAuditoria(1, nomeTela_, AuditoriaVisualizar, QString());
}

void TelaRelatorio::cmd_sair_Click()
{
    Form_Unload();
    done(QDialog::Rejected);
}

}  // namespace kvt::shell
