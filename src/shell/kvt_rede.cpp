/*
 * Links drive letters to shared folders, answers host questions, switches the ZUQ check on and off
 * and shows the about box. A drive is a symbolic link in the local file system: CriaConexao
 * resolves the share through PontoMontagem and links the drive's folder to it, and ConsultaConexao
 * tests whether that folder can be read; both leave their outcome in resultado_. The about box
 * runs on two timers, one changing the picture and one moving the credits, which are repainted
 * from the dialog's own position.
 */
#include "shell/kvt_rede.h"

#include "shell/event_wiring.h"

#include "platform/net.h"
#include "platform/paths.h"
#include "platform/ui.h"
#include "records/cParametro.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QAbstractButton>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

// ---------------------------------------------------------------------------------------------
// Drive mapping

QString cMapeamentoRede::PontoMontagem(const QString& endereco)
{
    // The ini file can redirect a share: section REDE, key "Compartilhamento " followed by the
    // address. Without an ini file or an entry, the address itself is converted to a local path.
    const QString valor = gArquivoIni.isEmpty()
                              ? QString()
                              : LeIni(QStringLiteral("REDE"), QStringLiteral("Compartilhamento ") + endereco, gArquivoIni);
    if (valor.isEmpty()) return kvt::paths::toLocal(endereco);
    // A value starting with "/" is already a local path and is only tidied: "/mnt//dados/" becomes
    // "/mnt/dados". Other values are converted like an address.
    if (valor.startsWith(QLatin1Char('/'))) return QDir::cleanPath(valor);
    return kvt::paths::toLocal(valor);
}

bool cMapeamentoRede::CriaConexao(const QString& endereco, const QString& /*senha*/, const QString& letra)
{
    const QString alvo = PontoMontagem(endereco);
    // Tested before the drive is touched, so an unreachable share leaves the present link in
    // place.
    if (alvo.isEmpty() || !QFileInfo(alvo).isDir()) {
        resultado_ = CompartilhamentoInexistente;
        return false;
    }
    const QString pasta = kvt::paths::driveFolder(letra);
    if (pasta.isEmpty()) {
        resultado_ = FalhaAoLigar;
        return false;
    }
    const QFileInfo atual(pasta);
    // Links are tested first because exists() follows them: a link whose target has gone would
    // count as absent and then block the new link. Removing it deletes the link only, not the
    // files behind it.
    if (atual.isSymLink()) {
        if (!QFile::remove(pasta)) {
            resultado_ = DriveEmUso;
            return false;
        }
    } else if (atual.exists()) {
        // A local folder with files is a drive in use; it is never replaced (nothing is lost).
        if (!atual.isDir() || !QDir(pasta).isEmpty() || !QDir().rmdir(pasta)) {
            resultado_ = DriveEmUso;
            return false;
        }
    }
    // QFile::link does not create missing parent folders, so they must exist first.
    QDir().mkpath(QFileInfo(pasta).absolutePath());
    if (!QFile::link(alvo, pasta)) {
        resultado_ = FalhaAoLigar;
        return false;
    }
    resultado_ = Sucesso;
    return true;
}

bool cMapeamentoRede::ConsultaConexao(const QString& letra)
{
    const QString pasta = kvt::paths::driveFolder(letra);
    // isDir follows the link, so a drive whose share has disappeared answers false even though the
    // link itself is still there.
    const bool alcancavel = !pasta.isEmpty() && QFileInfo(pasta).isDir() && QDir(pasta).isReadable();
    resultado_ = alcancavel ? Sucesso : CompartilhamentoInexistente;
    return alcancavel;
}

// ---------------------------------------------------------------------------------------------
// Host

bool IniciaSockets()
{
    // Nothing is started here, so the answer is true and FinalizaSockets has nothing to undo.
    return true;
}

void FinalizaSockets() {}

QString BuscaNomeHost()
{
    return kvt::net::hostName();
}

QString BuscaEnderecoIP()
{
    return kvt::net::ipAddress();
}

// ---------------------------------------------------------------------------------------------
// Group portal

namespace {

void poeIcone(QAbstractButton* botao, const QString& arquivo)
{
    if (botao == nullptr) return;
    const QString local = kvt::paths::toLocal(arquivo);
    // When the icon file is missing the button keeps the icon it has, instead of going blank.
    if (QFileInfo::exists(local)) botao->setIcon(QIcon(local));
}

}  // namespace

// The button and the panel are optional; the state changes without them. gEmpresaGlobal is filled
// only with an open connection and a stored parameter, and otherwise keeps its value, which is 0
// after DesativaVerificacaoZUQ.
void VerificacaoZuq::AtivaVerificacaoZUQ(QAbstractButton* cmdConexaoZuq, QLabel* painel)
{
    ativa_ = true;
    if (cmdConexaoZuq) {
        cmdConexaoZuq->setToolTip(QStringLiteral("Desativa verificação de comunicação com o ZUQ."));
        poeIcone(cmdConexaoZuq, QStringLiteral("c:\\vb5\\kvt\\icons\\PEOPLE 061.ICO"));
    }
    if (painel) {
        painel->setText(QStringLiteral("Verificando ZUQ"));
        painel->setToolTip(QStringLiteral("Verificando comunicação no ZUQ"));
    }
    if (gConexao != nullptr && gConexao->conectado()) {
        cParametro parametro;
        if (parametro.LocalizarCodigo(gEmpresa, QStringLiteral("Empresa Global")))
            gEmpresaGlobal = parametro.ValorInteiro;
    }
}

void VerificacaoZuq::DesativaVerificacaoZUQ(QAbstractButton* cmdConexaoZuq, QLabel* painel)
{
    gEmpresaGlobal = 0;
    ativa_ = false;
    if (cmdConexaoZuq) {
        cmdConexaoZuq->setToolTip(QStringLiteral("Ativa verificação de comunicação com o ZUQ."));
        poeIcone(cmdConexaoZuq, QStringLiteral("c:\\vb5\\kvt\\icons\\message.ICO"));
    }
    if (painel) {
        painel->setText(QStringLiteral("Não verificando ZUQ"));
        painel->setToolTip(QStringLiteral("Não está verificando comunicação no ZUQ"));
    }
}

// ---------------------------------------------------------------------------------------------
// About box

namespace kvt::shell {

namespace {

const QString kSobre = QStringLiteral("frm_sobre");

// The scrolling credits: four lines at their left positions, an empty line after the second.
class Creditos : public QWidget {
public:
    Creditos(QWidget* parent, const frm_sobre* sobre) : QWidget(parent), sobre_(sobre)
    {
        setMinimumHeight(40);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const int altura = fontMetrics().height();
        // The position and the left offsets are divided by 15 in whole numbers to get pixels: 420
        // gives 28 and 325 gives 21.
        const int topo = sobre_->topoCreditos() / 15;
        const struct { int esquerda; const char* texto; } linhas[] = {
            {420, "Kavetra"},
            {325, "Postos de Combustíveis"},
            {0, ""},
            {525, "Gestão de postos"},
            {685, "de combustíveis"},
        };
        // drawText takes the baseline, so one line height is added to keep the first line below
        // the top position. The empty entry draws nothing but still moves y down.
        int y = topo + altura;
        for (const auto& l : linhas) {
            p.drawText(l.esquerda / 15, y, QString::fromUtf8(l.texto));
            y += altura;
        }
    }

private:
    // Not owned. The dialog is also this widget's parent, so it exists whenever the credits are
    // painted.
    const frm_sobre* sobre_;
};

}  // namespace

frm_sobre::frm_sobre(QWidget* parent) : QDialog(parent)
{
    setObjectName(kSobre);
    setWindowTitle(QStringLiteral("Sobre"));
    // Placeholder text; Form_Load puts gVersao in its place.
    lblVersao = new QLabel(QStringLiteral("Versão x.x.x para Windows XP ao 7"), this);
    lblVersao->setObjectName(QStringLiteral("lblVersao"));
    lbl_empresa = new QLabel(this);
    lbl_empresa->setObjectName(QStringLiteral("lbl_empresa"));
    lblNome = new QLabel(QStringLiteral("Kavetra"), this);
    lblSubtitulo = new QLabel(QStringLiteral("Postos de Combustíveis"), this);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setMinimumSize(32, 32);
    Picture1 = new Creditos(this, this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    cmd_ok = new QPushButton(QStringLiteral("&OK"), this);
    cmd_ok->setObjectName(QStringLiteral("cmd_ok"));

    auto* topo = new QHBoxLayout;
    topo->addWidget(Image1);
    auto* textos = new QVBoxLayout;
    textos->addWidget(lblNome);
    textos->addWidget(lblSubtitulo);
    textos->addWidget(lblVersao);
    textos->addWidget(lbl_empresa);
    topo->addLayout(textos);
    topo->addWidget(Image2);
    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(topo);
    raiz->addWidget(Picture1);
    raiz->addWidget(cmd_ok);

    // The timers get empty callbacks here; their handlers are attached through the EventWiring
    // below. As children of the dialog they are freed with it.
    Timer1 = new kvt::Timer(300, {}, this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer2 = new kvt::Timer(100, {}, this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    auto* ev = new EventWiring(this);
    ev->load([this] { Form_Load(); })
        .timer(*Timer1, [this] { Timer1_Timer(); })
        .timer(*Timer2, [this] { Timer2_Timer(); })
        .click(Image2, [this] { Image2_Click(); })
        .click(cmd_ok, [this] { cmd_ok_Click(); });
}

void frm_sobre::Form_Load()
{
    GravaAuditoria(1, kSobre, 1, QString());
    lblVersao->setText(QStringLiteral("Versão ") + gVersao + QStringLiteral(" para Windows XP ao 7"));
    CentralizaForm(this);
    lbl_empresa->setText(gNomeEmpresa);
}

frm_sobre::~frm_sobre() = default;

void frm_sobre::Timer1_Timer()
{
    // Runs through 1 to 5 and starts again: 4 gives 5, and 5 gives 5 % 5 + 1 = 1. A bitmap that
    // cannot be loaded leaves the previous picture showing.
    figura_ = figura_ % 5 + 1;
    const QPixmap figura(kvt::paths::toLocal(QStringLiteral("\\vb5\\kvt\\icons\\bomba%1.bmp").arg(figura_)));
    if (!figura.isNull()) Image1->setPixmap(figura);
}

void frm_sobre::Timer2_Timer()
{
    // Takes the 66 values from 0 to 65 and returns to 0. The update makes Creditos paint again and
    // ask for the current position.
    passo_ = passo_ >= 65 ? 0 : passo_ + 1;
    Picture1->update();
}

void frm_sobre::Image2_Click()
{
    ++gFlagLmc;
    GravaAuditoria(1, kSobre, 10, QString::number(gFlagLmc));
}

void frm_sobre::cmd_ok_Click()
{
    // Both timers stop before the dialog is unloaded, so no tick arrives while it is closing.
    Timer1->setEnabled(false);
    Timer2->setEnabled(false);
    EventWiring::of(this)->unloadMe(QDialog::Accepted);
}

void AbreSobre(QWidget* parent)
{
    // Each opening changes the counter before the dialog appears, and 1 jumps to 3: from 0, two
    // openings give 1 and then 3. Each click on Image2 adds one more.
    gFlagLmc = gFlagLmc == 1 ? 3 : gFlagLmc + 1;
    // The dialog lives on the stack, which works because ShowModal returns only after it closes;
    // it must not be set to delete itself.
    frm_sobre sobre(parent);
    kvt::ui::ShowModal(&sobre);
}

}  // namespace kvt::shell
