#pragma once
// The pump controller's serial protocol, and the serial face of the pump-automation stand-in.
//
// A totalizer request is nine characters: "(&T", the nozzle's two-character address, "L", a
// checksum of two hexadecimal capitals and ")". The controller answers with sixteen characters
// (the reading: whole litres in characters 6 to 11, hundredths in 12 and 13), five when the
// nozzle is in use, or nothing yet. "(&S)" asks for the state of the pumps.
//
// The stand-in answers on the master side of a pseudo-terminal whose slave it links as
// <root>/dev/COMn, so the program opens it as its COMn. Each nozzle can be scripted (a reading,
// busy replies, silence, a garbled reading, one of a wrong checksum or address); every exchange
// is kept in a transcript.

#include "platform/currency.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>

class QSocketNotifier;

namespace kvt::devices {

// The checksum of a request or reply: the character codes from the "&" up to the last character
// before it, added from 0, 256 taken off each time the sum passes 256; hexadecimal capitals, one
// digit preceded by "0".
QString ChecksumAutomacao(const QString& texto);
// "(&T" + address + "L" + checksum + ")".
QString PedidoEncerranteAutomacao(const QString& endereco);
// The address of a nozzle on controllers that number them their own way ("05" is "0C"); other
// numbers are sent as they are.
QString EnderecoTraduzido(const QString& bico);
// The reading of a sixteen-character reply to the request of `endereco`: "(&T", that address, the
// whole litres and the hundredths (characters 6 to 13, digits), the checksum of what stands before
// it and ")". False for anything else: another nozzle's reply, a checksum that does not add up.
bool LeituraDaResposta(const QString& resposta, const QString& endereco, kvt::Currency* leitura);

class ControladorSerialSimulado : public QObject {
public:
    // SomaErrada and OutroEndereco: a whole reading whose checksum, or address, is wrong.
    enum class Resposta { Leitura, Ocupado, Silencio, Truncada, SomaErrada, OutroEndereco };

    explicit ControladorSerialSimulado(QObject* parent = nullptr);
    ~ControladorSerialSimulado() override;

    // Opens the pseudo-terminal and links its slave as <root>/dev/COMn (an old link is replaced).
    bool abre(int porta, QString* erro = nullptr);
    QString escravo() const { return escravo_; }

    // The nozzles' totalizers: fixed values, or asked of a source (the automation stand-in's).
    void setEncerrante(int bico, kvt::Currency valor) { encerrantes_[bico] = valor; }
    void setFonte(std::function<kvt::Currency(int)> fonte) { fonte_ = std::move(fonte); }
    // Whether the controller knows its nozzles by the translated addresses.
    void setEnderecoTraduzido(bool sim) { traduz_ = sim; }
    // The next answers of a nozzle's requests, in order; once used up, readings.
    void roteiro(int bico, std::initializer_list<Resposta> respostas);
    void roteiro(int bico, Resposta r, int vezes);

    // Every exchange: "> " + what came in, "< " + what went out.
    const QStringList& transcricao() const { return transcricao_; }
    // Also appended to this file, one exchange a line.
    void setArquivoTranscricao(const QString& arquivo) { arquivo_ = arquivo; }

    // Reads what the program sent and answers it (the event loop calls it when data arrives).
    void atende();

private:
    void registra(const QString& linha);
    void envia(const QString& texto);
    QString responde(const QString& pedido);
    int bicoDoEndereco(const QString& endereco) const;

    int mestre_ = -1;
    QString escravo_, link_, arquivo_;
    QSocketNotifier* aviso_ = nullptr;
    QByteArray entrada_;
    QHash<int, kvt::Currency> encerrantes_;
    std::function<kvt::Currency(int)> fonte_;
    QHash<int, std::deque<Resposta>> roteiros_;
    bool traduz_ = false;
    QStringList transcricao_;
};

}  // namespace kvt::devices
